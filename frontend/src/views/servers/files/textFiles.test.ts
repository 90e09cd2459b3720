import { describe, expect, it } from 'vitest';
import { editorLanguage, editorSizeLimit, isEditableText } from './textFiles';

describe('editorLanguage', () => {
  it.each([
    ['server.properties', 'properties'],
    ['server.cfg', 'properties'],
    ['nginx.conf', 'properties'],
    ['game.INI', 'properties'],
    ['.env', 'plain'],
    ['prod.env', 'properties'],
    ['ops.json', 'json'],
    ['config.yml', 'yaml'],
    ['config.yaml', 'yaml'],
    ['Cargo.toml', 'toml'],
    ['layout.xml', 'xml'],
    ['start.sh', 'shell'],
    ['init.lua', 'lua'],
    ['plugin.js', 'javascript'],
    ['eula.txt', 'plain'],
    ['latest.log', 'plain'],
    ['README.md', 'plain'],
    ['bans.csv', 'plain'],
    ['Dockerfile', 'plain'],
    ['EssentialsX.jar', null],
    ['level.dat', null],
    ['world.tar.gz', null],
    ['constructor', 'plain'],
    ['x.constructor', null],
  ])('%j → %j', (name, language) => {
    expect(editorLanguage(name)).toBe(language);
  });
});

describe('isEditableText', () => {
  const file = (name: string, size_bytes = 100, directory = false) => ({
    name,
    size_bytes,
    directory,
  });

  it.each([
    ['a small config file', file('server.properties'), true],
    ['a file without extension', file('eula'), true],
    ['an empty text file', file('notes.txt', 0), true],
    ['just below the limit', file('big.log', editorSizeLimit - 1), true],
    ['at the limit', file('big.log', editorSizeLimit), false],
    ['a binary file', file('level.dat'), false],
    ['a folder with a text-like name', file('config.d.conf', 0, true), false],
  ])('%s', (_, item, editable) => {
    expect(isEditableText(item)).toBe(editable);
  });
});
