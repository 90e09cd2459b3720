import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { joinErrorText } from './errors';
import { copyText, fileToBase64, saveBinaryPayload } from './results';

describe('saveBinaryPayload', () => {
  let created: Blob[];

  beforeEach(() => {
    created = [];
    vi.useFakeTimers();
    Object.assign(URL, {
      createObjectURL: vi.fn((blob: Blob) => {
        created.push(blob);
        return 'blob:tavonix/1';
      }),
      revokeObjectURL: vi.fn(),
    });
  });

  afterEach(() => {
    vi.useRealTimers();
  });

  it('offers the decoded bytes under the file name and releases the URL later', async () => {
    const click = vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (
      this: HTMLAnchorElement,
    ) {
      expect(this.download).toBe('backup-1.tar.gz');
      expect(this.href).toBe('blob:tavonix/1');
    });

    saveBinaryPayload(
      { content_type: 'application/gzip', data_base64: 'AAEC/w==' },
      'backup-1.tar.gz',
    );

    expect(click).toHaveBeenCalledTimes(1);
    expect(created[0].type).toBe('application/gzip');
    expect([...new Uint8Array(await created[0].arrayBuffer())]).toEqual([0, 1, 2, 255]);
    vi.advanceTimersByTime(999);
    expect(URL.revokeObjectURL).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(URL.revokeObjectURL).toHaveBeenCalledWith('blob:tavonix/1');
  });

  it('uses application/octet-stream when the payload names no type', () => {
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(() => undefined);
    saveBinaryPayload({ content_type: '', data_base64: '' }, 'latest.log');
    expect(created[0].type).toBe('application/octet-stream');
  });
});

describe('fileToBase64', () => {
  it('encodes every byte, converting in slices of at most 32768', async () => {
    const bytes = Uint8Array.from({ length: 100_000 }, (_, i) => (i * 7) % 256);
    const fromCharCode = vi.spyOn(String, 'fromCharCode');

    const encoded = await fileToBase64(new File([bytes], 'world.zip'));

    expect(encoded).toBe(Buffer.from(bytes).toString('base64'));
    expect(fromCharCode).toHaveBeenCalledTimes(4);
    expect(Math.max(...fromCharCode.mock.calls.map((args) => args.length))).toBe(32768);
  });

  it('encodes an empty file as empty text', async () => {
    await expect(fileToBase64(new File([], 'empty'))).resolves.toBe('');
  });
});

describe('copyText', () => {
  const execCommand = vi.fn<(command: string) => boolean>();

  beforeEach(() => {
    execCommand.mockReset();
    Object.defineProperty(document, 'execCommand', { value: execCommand, configurable: true });
  });

  afterEach(() => {
    Reflect.deleteProperty(document, 'execCommand');
    Reflect.deleteProperty(navigator, 'clipboard');
  });

  function setClipboard(writeText: ((text: string) => Promise<void>) | undefined) {
    Object.defineProperty(navigator, 'clipboard', {
      value: writeText ? { writeText } : undefined,
      configurable: true,
    });
  }

  it('writes through the clipboard interface when it is there', async () => {
    const writeText = vi.fn().mockResolvedValue(undefined);
    setClipboard(writeText);
    await copyText('203.0.113.7:27015');
    expect(writeText).toHaveBeenCalledWith('203.0.113.7:27015');
    expect(execCommand).not.toHaveBeenCalled();
  });

  it.each([
    ['missing', undefined],
    ['refusing', () => Promise.reject(new DOMException('denied', 'NotAllowedError'))],
  ])('falls back to the copy command when the clipboard interface is %s', async (_, writeText) => {
    setClipboard(writeText);
    let selected = '';
    let readOnly = false;
    execCommand.mockImplementation(() => {
      const area = document.querySelector('textarea');
      selected = area?.value.slice(area.selectionStart, area.selectionEnd) ?? '';
      readOnly = area?.readOnly ?? false;
      return true;
    });

    await copyText('play.example:2456');

    expect(execCommand).toHaveBeenCalledWith('copy');
    expect(selected).toBe('play.example:2456');
    expect(readOnly).toBe(true);
    expect(document.querySelector('textarea')).toBeNull();
  });

  it('fails with CLIPBOARD_WRITE_FAILED when the copy command fails too', async () => {
    setClipboard(undefined);
    execCommand.mockReturnValue(false);
    const copying = copyText('x');
    await expect(copying).rejects.toThrow(/^CLIPBOARD_WRITE_FAILED$/);
    expect(joinErrorText(await copying.catch((error: unknown) => error))).toBe(
      'Die Serveradresse konnte nicht in die Zwischenablage kopiert werden.',
    );
    expect(document.querySelector('textarea')).toBeNull();
  });
});
