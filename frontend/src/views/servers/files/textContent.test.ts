import { describe, expect, it } from 'vitest';
import { base64ToText, fileText, NotTextError, textToBase64 } from './textContent';

const samples: [string, string, string][] = [
  ['empty', '', ''],
  ['ASCII', 'motd=Hallo\n', 'bW90ZD1IYWxsbwo='],
  ['umlauts', 'Grüße', 'R3LDvMOfZQ=='],
  ['an emoji beyond the basic plane', '🎮', '8J+Org=='],
  ['a byte-order mark', '\ufeffa', '77u/YQ=='],
  ['a NUL byte', 'a\u0000b', 'YQBi'],
];

describe('UTF-8 text and Base64', () => {
  it.each(samples)('%s encodes to the UTF-8 bytes', async (_, text, base64) => {
    expect(await textToBase64(text)).toBe(base64);
  });

  it.each(samples)('%s decodes back unchanged', (_, text, base64) => {
    expect(base64ToText(base64)).toBe(text);
  });

  it.each([
    ['a lone 0xff byte', '/w=='],
    ['a Latin-1 umlaut', '/A=='],
    ['a cut-off sequence', '4oI='],
  ])('%s is no text', (_, base64) => {
    expect(() => base64ToText(base64)).toThrow(NotTextError);
  });
});

describe('fileText', () => {
  it.each([
    ['utf-8', 'eula=true\n', 'eula=true\n'],
    ['', 'plain', 'plain'],
    ['base64', 'R3LDvMOfZQ==', 'Grüße'],
    [' BASE64 ', 'R3LDvMOfZQ==', 'Grüße'],
  ])('encoding %j', (encoding, content, text) => {
    expect(fileText({ encoding, content })).toBe(text);
  });
});
