export const folderNameError = 'Der Ordnername darf keine Schrägstriche oder „..“ enthalten.';
export const entryNameError = 'Der Name darf keine Schrägstriche oder „..“ enthalten.';

/**
 * Whether a typed name names one entry of the current folder: a separator or
 * ".." would let it reach into another folder.
 */
export function isPlainName(name: string): boolean {
  return !/[/\\]/.test(name) && !name.includes('..');
}
