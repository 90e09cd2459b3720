import { useState } from 'react';
import './coverImage.css';

interface CoverImageProps {
  url: string | null | undefined;
  className?: string;
}

/**
 * A picture that fills its positioned parent under a dark top-to-bottom
 * shade; nothing when there is no URL or the picture does not load.
 */
export function CoverImage({ url, className }: CoverImageProps) {
  const [broken, setBroken] = useState('');
  if (!url || url === broken) return null;
  return (
    <span className={className ? `cover-image ${className}` : 'cover-image'} aria-hidden="true">
      <img src={url} alt="" draggable={false} onError={() => setBroken(url)} />
      <span className="cover-image-shade" />
    </span>
  );
}
