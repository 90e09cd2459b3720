import type { BinaryPayload } from './generated/records';

// Bytes are turned into characters this many at a time, so no single
// conversion grows past it.
const sliceSize = 32768;

function base64ToBytes(text: string): Uint8Array<ArrayBuffer> {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// Offers the payload to the user as a download under fileName.
export function saveBinaryPayload(
  payload: Pick<BinaryPayload, 'content_type' | 'data_base64'>,
  fileName: string,
): void {
  const file = new Blob([base64ToBytes(payload.data_base64)], {
    type: payload.content_type || 'application/octet-stream',
  });
  const url = URL.createObjectURL(file);
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.click();
  // The download has taken the data by then.
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

export async function fileToBase64(file: Blob): Promise<string> {
  const bytes = new Uint8Array(await file.arrayBuffer());
  let binary = '';
  for (let start = 0; start < bytes.length; start += sliceSize) {
    binary += String.fromCharCode(...bytes.subarray(start, start + sliceSize));
  }
  return btoa(binary);
}

function copyWithCommand(text: string): boolean {
  const area = document.createElement('textarea');
  area.value = text;
  area.readOnly = true;
  area.style.position = 'fixed';
  area.style.top = '0';
  area.style.left = '-9999px';
  document.body.append(area);
  area.focus();
  area.select();
  try {
    return document.execCommand('copy');
  } catch {
    return false;
  } finally {
    area.remove();
  }
}

// Fails with "CLIPBOARD_WRITE_FAILED" when neither the clipboard interface
// nor the copy command takes the text.
export async function copyText(text: string): Promise<void> {
  if (navigator.clipboard?.writeText) {
    try {
      await navigator.clipboard.writeText(text);
      return;
    } catch {
      // The web view may refuse it; the copy command often still works.
    }
  }
  if (!copyWithCommand(text)) throw new Error('CLIPBOARD_WRITE_FAILED');
}
