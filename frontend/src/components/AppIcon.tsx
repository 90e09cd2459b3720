import iconUrl from '../assets/tavonix.svg';

interface AppIconProps {
  size?: number;
  className?: string;
}

export function AppIcon({ size = 20, className }: AppIconProps) {
  return (
    <img src={iconUrl} width={size} height={size} alt="" draggable={false} className={className} />
  );
}
