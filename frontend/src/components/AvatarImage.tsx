import { useState } from 'react';
import { avatarUrl } from '../format/avatarUrl';
import './avatar.css';

interface AvatarImageProps {
  url: string | null | undefined;
  name: string;
  size?: number;
  className?: string;
}

/** Initial letter underneath, image on top while it loads fine. */
export function AvatarImage({ url, name, size = 32, className }: AvatarImageProps) {
  const src = avatarUrl(url);
  const [load, setLoad] = useState({ src, failed: false });
  if (load.src !== src) setLoad({ src, failed: false });
  const initial = Array.from(name.trim())[0]?.toUpperCase() ?? 'N';
  return (
    <span
      className={className ? `avatar ${className}` : 'avatar'}
      style={{ width: size, height: size, fontSize: Math.round(size * 0.42) }}
      aria-hidden="true"
    >
      <span className="avatar-initial">{initial}</span>
      {src && !(load.src === src && load.failed) && (
        <img
          className="avatar-image"
          src={src}
          alt=""
          draggable={false}
          onError={() => setLoad({ src, failed: true })}
        />
      )}
    </span>
  );
}
