import {
  ChevronRight,
  CircleHelp,
  Download,
  Ellipsis,
  Globe,
  HardDrive,
  Headphones,
  House,
  Info,
  Minus,
  Newspaper,
  Pin,
  Play,
  Search,
  Server,
  Settings,
  ShieldCheck,
  Square,
  Users,
  UsersRound,
  Wallet,
  X,
  Bell,
  CircleStop,
  RotateCw,
  CircleArrowUp,
  Wrench,
  ArchiveRestore,
  Trash2,
  RefreshCw,
  Copy,
  Check,
  SendHorizontal,
  ArrowDownToLine,
  Plus,
  Eye,
  EyeOff,
  KeyRound,
  type LucideIcon,
} from 'lucide-react';

const icons = {
  home: House,
  servers: Server,
  friends: UsersRound,
  voice: Headphones,
  download: Download,
  community: Globe,
  settings: Settings,
  search: Search,
  bell: Bell,
  users: Users,
  wallet: Wallet,
  minimise: Minus,
  maximise: Square,
  close: X,
  play: Play,
  pin: Pin,
  more: Ellipsis,
  chevron: ChevronRight,
  server: HardDrive,
  news: Newspaper,
  shield: ShieldCheck,
  help: CircleHelp,
  info: Info,
  stop: CircleStop,
  restart: RotateCw,
  update: CircleArrowUp,
  reinstall: Wrench,
  restore: ArchiveRestore,
  trash: Trash2,
  refresh: RefreshCw,
  copy: Copy,
  check: Check,
  send: SendHorizontal,
  toEnd: ArrowDownToLine,
  plus: Plus,
  eye: Eye,
  eyeOff: EyeOff,
  key: KeyRound,
} satisfies Record<string, LucideIcon>;

export type IconName = keyof typeof icons;

interface IconProps {
  name: IconName;
  size?: number;
  className?: string;
}

/** Stroke icon on a 24 × 24 grid; decorative, so hidden from assistive technology. */
export function Icon({ name, size = 18, className }: IconProps) {
  const Shape = icons[name];
  return (
    <Shape
      size={size}
      strokeWidth={1.7}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      focusable="false"
      className={className}
    />
  );
}
