import type { GameserverFileItem } from '../../../bridge/generated/records';

/** Larger files are offered for download only; the editor keeps them whole in memory. */
export const editorSizeLimit = 1024 * 1024;

export type EditorLanguage =
  'json' | 'yaml' | 'xml' | 'properties' | 'toml' | 'shell' | 'lua' | 'javascript' | 'plain';

const languages: Record<string, EditorLanguage> = {
  txt: 'plain',
  log: 'plain',
  md: 'plain',
  csv: 'plain',
  cfg: 'properties',
  conf: 'properties',
  ini: 'properties',
  properties: 'properties',
  env: 'properties',
  json: 'json',
  yaml: 'yaml',
  yml: 'yaml',
  toml: 'toml',
  xml: 'xml',
  sh: 'shell',
  lua: 'lua',
  js: 'javascript',
};

// A leading dot starts a hidden name, not an extension (".env", ".bashrc").
function extension(name: string): string | null {
  const dot = name.lastIndexOf('.');
  return dot > 0 ? name.slice(dot + 1).toLowerCase() : null;
}

/** How the editor highlights a file; null when the name does not look like text. */
export function editorLanguage(name: string): EditorLanguage | null {
  const ext = extension(name);
  if (ext === null) return 'plain';
  return Object.hasOwn(languages, ext) ? languages[ext] : null;
}

/** Whether the item is a text file small enough for the editor. */
export function isEditableText(
  item: Pick<GameserverFileItem, 'name' | 'directory' | 'size_bytes'>,
): boolean {
  return !item.directory && item.size_bytes < editorSizeLimit && editorLanguage(item.name) !== null;
}
