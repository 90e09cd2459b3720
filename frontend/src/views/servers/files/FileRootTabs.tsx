import type { GameserverFileRoot } from '../../../bridge/generated/records';

interface FileRootTabsProps {
  roots: readonly GameserverFileRoot[];
  current: string | null;
  disabled: boolean;
  onSelect: (name: string) => void;
}

/** One button per file root; the one shown is pressed. */
export function FileRootTabs({ roots, current, disabled, onSelect }: FileRootTabsProps) {
  return (
    <div className="file-roots" role="group" aria-label="Dateibereiche">
      {roots.map((root) => (
        <button
          key={root.name}
          type="button"
          className="file-root"
          aria-pressed={root.name === current}
          disabled={disabled}
          onClick={() => onSelect(root.name)}
        >
          {root.name}
          {root.read_only && ' · nur lesen'}
        </button>
      ))}
    </div>
  );
}
