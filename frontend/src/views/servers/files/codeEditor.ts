import type { EditorLanguage } from './textFiles';

export interface CodeEditorOptions {
  parent: HTMLElement;
  text: string;
  language: EditorLanguage;
  readOnly: boolean;
  /** Accessible name of the editing area. */
  label: string;
  /** Told whenever the text starts or stops differing from the saved text. */
  onDirtyChange: (dirty: boolean) => void;
}

export interface CodeEditor {
  text(): string;
  /** Takes text as the saved state that changes are measured against. */
  markSaved(text: string): void;
  destroy(): void;
}

export type CreateCodeEditor = (options: CodeEditorOptions) => CodeEditor;

/** The editor library is large, so it loads as its own chunk when a file is opened. */
export async function loadCodeEditor(): Promise<CreateCodeEditor> {
  return (await import('./codeMirrorEditor')).createCodeEditor;
}
