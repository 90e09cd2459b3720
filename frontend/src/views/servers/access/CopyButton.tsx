import { useEffect, useState } from 'react';
import { copyText } from '../../../bridge/results';
import { Icon } from '../../../components/Icon';

const copiedMs = 1500;

interface CopyButtonProps {
  /** Accessible name and tooltip. */
  label: string;
  text: string;
  onFailed: () => void;
}

/** An icon button that puts a value on the clipboard and shows a tick for a moment. */
export function CopyButton({ label, text, onFailed }: CopyButtonProps) {
  const [copied, setCopied] = useState(false);

  useEffect(() => {
    if (!copied) return;
    const timer = window.setTimeout(() => setCopied(false), copiedMs);
    return () => window.clearTimeout(timer);
  }, [copied]);

  const copy = async () => {
    try {
      await copyText(text);
      setCopied(true);
    } catch {
      onFailed();
    }
  };

  return (
    <button
      type="button"
      className="icon-button access-copy"
      aria-label={label}
      title={label}
      data-copied={copied || undefined}
      onClick={() => void copy()}
    >
      <Icon name={copied ? 'check' : 'copy'} size={15} />
    </button>
  );
}
