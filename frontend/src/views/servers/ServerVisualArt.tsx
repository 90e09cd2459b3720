import { useState } from 'react';
import { Icon } from '../../components/Icon';

interface ServerVisualArtProps {
  coverUrl: string;
  iconUrl: string;
  className: string;
}

/** Cover with a shade and the game icon; a broken or missing image leaves the surface plain. */
export function ServerVisualArt({ coverUrl, iconUrl, className }: ServerVisualArtProps) {
  const [brokenCover, setBrokenCover] = useState('');
  const [brokenIcon, setBrokenIcon] = useState('');
  return (
    <span className={`server-art ${className}`} aria-hidden="true">
      {coverUrl && coverUrl !== brokenCover && (
        <img
          className="server-art-cover"
          src={coverUrl}
          alt=""
          draggable={false}
          onError={() => setBrokenCover(coverUrl)}
        />
      )}
      <span className="server-art-shade" />
      <span className="server-art-icon">
        {iconUrl && iconUrl !== brokenIcon ? (
          <img src={iconUrl} alt="" draggable={false} onError={() => setBrokenIcon(iconUrl)} />
        ) : (
          <Icon name="servers" size={16} />
        )}
      </span>
    </span>
  );
}
