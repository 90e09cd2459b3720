import { EditorView } from '@codemirror/view';
import { describe, expect, it, vi } from 'vitest';
import { createCodeEditor } from './codeMirrorEditor';
import type { EditorLanguage } from './textFiles';

function open(text: string, readOnly = false, language: EditorLanguage = 'properties') {
  const parent = document.createElement('div');
  document.body.append(parent);
  const onDirtyChange = vi.fn();
  const editor = createCodeEditor({
    parent,
    text,
    language,
    readOnly,
    label: 'Inhalt von server.properties',
    onDirtyChange,
  });
  const view = EditorView.findFromDOM(parent.querySelector<HTMLElement>('.cm-editor')!)!;
  return { parent, editor, view, onDirtyChange };
}

describe('createCodeEditor', () => {
  it.each([
    'json',
    'yaml',
    'xml',
    'properties',
    'toml',
    'shell',
    'lua',
    'javascript',
    'plain',
  ] as const)('opens %s text unchanged', (language) => {
    const { editor } = open('a = 1\n', false, language);
    expect(editor.text()).toBe('a = 1\n');
    editor.destroy();
  });

  it.each([
    ['\\n', 'motd=A\npvp=true\n'],
    ['\\r\\n', 'motd=A\r\npvp=true\r\n'],
  ])('keeps %s line breaks through an edit', (_, text) => {
    const { editor, view } = open(text);
    view.dispatch({ changes: { from: 0, insert: '# x' + view.state.lineBreak } });
    expect(editor.text()).toBe(`# x${text.includes('\r') ? '\r\n' : '\n'}${text}`);
    editor.destroy();
  });

  it('reports the text as changed until it matches the saved text again', () => {
    const { editor, view, onDirtyChange } = open('pvp=true');
    view.dispatch({ changes: { from: 4, to: 8, insert: 'false' } });
    expect(onDirtyChange).toHaveBeenLastCalledWith(true);
    view.dispatch({ changes: { from: 4, to: 9, insert: 'true' } });
    expect(onDirtyChange).toHaveBeenLastCalledWith(false);

    view.dispatch({ changes: { from: 0, insert: '#' } });
    editor.markSaved(editor.text());
    expect(onDirtyChange).toHaveBeenLastCalledWith(false);
    expect(onDirtyChange).toHaveBeenCalledTimes(4);
    editor.destroy();
  });

  it('names the text area and marks a read-only one', () => {
    const { parent, editor, view } = open('x', true);
    const content = parent.querySelector('.cm-content')!;
    expect(content).toHaveAttribute('aria-label', 'Inhalt von server.properties');
    expect(content).toHaveAttribute('aria-readonly', 'true');
    expect(view.state.readOnly).toBe(true);
    editor.destroy();
    expect(parent.querySelector('.cm-editor')).toBeNull();
  });
});
