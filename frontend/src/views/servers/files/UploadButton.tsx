import type { ChangeEvent } from 'react';
import { Spinner } from '../../../components/Spinner';

interface UploadButtonProps {
  busy: boolean;
  disabled: boolean;
  onFile: (file: File) => void;
}

/** A file chooser that looks like the other buttons. */
export function UploadButton({ busy, disabled, onFile }: UploadButtonProps) {
  const choose = (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    // Emptied at once, so choosing the same file again still reports a change.
    event.target.value = '';
    if (file) onFile(file);
  };
  return (
    <label className="btn upload-button" aria-disabled={disabled || undefined}>
      {busy && <Spinner size="small" />}
      Upload
      <input
        type="file"
        className="upload-input"
        disabled={disabled}
        aria-busy={busy || undefined}
        onChange={choose}
      />
    </label>
  );
}
