import { defaultKeymap, history, historyKeymap } from '@codemirror/commands';
import { json } from '@codemirror/lang-json';
import { xml } from '@codemirror/lang-xml';
import { yaml } from '@codemirror/lang-yaml';
import { bracketMatching, indentOnInput, StreamLanguage } from '@codemirror/language';
import { javascript } from '@codemirror/legacy-modes/mode/javascript';
import { lua } from '@codemirror/legacy-modes/mode/lua';
import { properties } from '@codemirror/legacy-modes/mode/properties';
import { shell } from '@codemirror/legacy-modes/mode/shell';
import { toml } from '@codemirror/legacy-modes/mode/toml';
import { EditorState, type Extension, type Text } from '@codemirror/state';
import {
  drawSelection,
  EditorView,
  highlightActiveLine,
  highlightActiveLineGutter,
  highlightSpecialChars,
  keymap,
  lineNumbers,
} from '@codemirror/view';
import type { CodeEditorOptions, CodeEditor } from './codeEditor';
import { darkEditorTheme } from './codeMirrorTheme';
import type { EditorLanguage } from './textFiles';

const languages: Record<EditorLanguage, () => Extension> = {
  json: () => json(),
  yaml: () => yaml(),
  xml: () => xml(),
  properties: () => StreamLanguage.define(properties),
  toml: () => StreamLanguage.define(toml),
  shell: () => StreamLanguage.define(shell),
  lua: () => StreamLanguage.define(lua),
  javascript: () => StreamLanguage.define(javascript),
  plain: () => [],
};

// CodeMirror joins lines with "\n" unless told otherwise; a file written with
// "\r\n" keeps its line breaks when saved.
function lineBreakOf(text: string): Extension {
  return text.includes('\r\n') ? EditorState.lineSeparator.of('\r\n') : [];
}

export function createCodeEditor({
  parent,
  text,
  language,
  readOnly,
  label,
  onDirtyChange,
}: CodeEditorOptions): CodeEditor {
  let dirty = false;
  let saved: Text;
  const report = (next: boolean) => {
    if (next === dirty) return;
    dirty = next;
    onDirtyChange(next);
  };

  const state = EditorState.create({
    doc: text,
    extensions: [
      lineBreakOf(text),
      lineNumbers(),
      highlightActiveLineGutter(),
      highlightSpecialChars(),
      history(),
      drawSelection(),
      indentOnInput(),
      bracketMatching(),
      highlightActiveLine(),
      // Tab is left to move the focus on, so the editor is no keyboard trap.
      keymap.of([...defaultKeymap, ...historyKeymap]),
      languages[language](),
      darkEditorTheme,
      EditorState.readOnly.of(readOnly),
      EditorView.contentAttributes.of({
        'aria-label': label,
        ...(readOnly ? { 'aria-readonly': 'true' } : {}),
      }),
      EditorView.updateListener.of((update) => {
        if (update.docChanged) report(!update.state.doc.eq(saved));
      }),
    ],
  });
  saved = state.doc;
  const view = new EditorView({ state, parent });

  return {
    text: () => view.state.sliceDoc(),
    markSaved(savedText) {
      saved = view.state.toText(savedText);
      report(!view.state.doc.eq(saved));
    },
    destroy: () => view.destroy(),
  };
}
