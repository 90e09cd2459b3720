import { vi } from 'vitest';
import type { CodeEditorOptions, CreateCodeEditor } from './codeEditor';

/**
 * Stands in for the CodeMirror editor in component tests: a plain text area
 * with the same contract (label, read-only, dirty reports, saved state).
 */
export const createFakeEditor = vi.fn<CreateCodeEditor>(
  ({ parent, text, readOnly, label, onDirtyChange }: CodeEditorOptions) => {
    let saved = text;
    const area = document.createElement('textarea');
    area.value = text;
    area.readOnly = readOnly;
    area.setAttribute('aria-label', label);
    area.addEventListener('input', () => onDirtyChange(area.value !== saved));
    parent.append(area);
    return {
      text: () => area.value,
      markSaved(savedText) {
        saved = savedText;
        onDirtyChange(area.value !== saved);
      },
      destroy: () => area.remove(),
    };
  },
);
