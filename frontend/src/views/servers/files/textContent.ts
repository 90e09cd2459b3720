import type { GameserverFileRead } from '../../../bridge/generated/records';
import { fileToBase64 } from '../../../bridge/results';

/** The bytes are no UTF-8 text: editing them would change the file unseen. */
export class NotTextError extends Error {
  constructor() {
    super('FILE_NOT_UTF8_TEXT');
    this.name = 'NotTextError';
  }
}

// A byte-order mark stays part of the text, so saving writes it back.
const strictUtf8 = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true });

/** Decodes standard Base64 of UTF-8 bytes; fails with NotTextError for other bytes. */
export function base64ToText(base64: string): string {
  const bytes = Uint8Array.from(atob(base64), (char) => char.charCodeAt(0));
  try {
    return strictUtf8.decode(bytes);
  } catch {
    throw new NotTextError();
  }
}

/** The UTF-8 bytes of the text as standard Base64. */
export function textToBase64(text: string): Promise<string> {
  return fileToBase64(new Blob([text]));
}

/** The text of a read file, decoded when the platform sent it as Base64. */
export function fileText(read: Pick<GameserverFileRead, 'encoding' | 'content'>): string {
  return read.encoding.trim().toLowerCase() === 'base64'
    ? base64ToText(read.content)
    : read.content;
}
