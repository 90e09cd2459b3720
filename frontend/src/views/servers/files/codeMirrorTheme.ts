import { HighlightStyle, syntaxHighlighting } from '@codemirror/language';
import { EditorView } from '@codemirror/view';
import { tags } from '@lezer/highlight';

// The app's colour tokens; CodeMirror writes these into its own style sheet.
const theme = EditorView.theme(
  {
    '&': {
      height: '100%',
      color: 'var(--text-primary)',
      backgroundColor: 'var(--bg-deeper)',
      fontSize: '13px',
    },
    '&.cm-focused': { outline: 'none' },
    '.cm-scroller': {
      fontFamily: "'JetBrains Mono', 'Cascadia Code', 'DejaVu Sans Mono', ui-monospace, monospace",
      lineHeight: '1.55',
    },
    '.cm-content': { caretColor: 'var(--accent-cyan)' },
    '.cm-cursor, .cm-dropCursor': { borderLeftColor: 'var(--accent-cyan)', borderLeftWidth: '2px' },
    '&.cm-focused > .cm-scroller > .cm-selectionLayer .cm-selectionBackground, .cm-selectionBackground, .cm-content ::selection':
      { backgroundColor: 'rgb(5 110 236 / 38%)' },
    '.cm-gutters': {
      backgroundColor: 'var(--bg-deep)',
      color: 'var(--text-secondary)',
      borderRight: '1px solid var(--border)',
    },
    '.cm-lineNumbers .cm-gutterElement': { padding: '0 10px 0 14px' },
    '.cm-activeLine': { backgroundColor: 'rgb(255 255 255 / 4%)' },
    '.cm-activeLineGutter': {
      backgroundColor: 'rgb(255 255 255 / 7%)',
      color: 'var(--text-primary)',
    },
    '.cm-matchingBracket, &.cm-focused .cm-matchingBracket': {
      backgroundColor: 'rgb(44 214 249 / 18%)',
      outline: '1px solid rgb(44 214 249 / 45%)',
    },
    '.cm-specialChar': { color: 'var(--danger)' },
  },
  { dark: true },
);

// Light enough on the dark field to keep WCAG AA contrast.
const highlighting = HighlightStyle.define([
  {
    tag: [tags.comment, tags.lineComment, tags.blockComment],
    color: 'var(--text-secondary)',
    fontStyle: 'italic',
  },
  { tag: [tags.keyword, tags.operatorKeyword, tags.controlKeyword], color: '#d7a6ff' },
  {
    tag: [
      tags.propertyName,
      tags.attributeName,
      tags.definition(tags.propertyName),
      tags.definition(tags.variableName),
    ],
    color: 'var(--accent-cyan)',
  },
  {
    tag: [tags.string, tags.special(tags.string), tags.attributeValue, tags.quote],
    color: '#8ee6b1',
  },
  { tag: [tags.number, tags.bool, tags.null, tags.atom], color: 'var(--warning)' },
  { tag: [tags.tagName, tags.heading, tags.typeName], color: '#7fb8ff' },
  { tag: [tags.variableName, tags.labelName], color: 'var(--text-primary)' },
  {
    tag: [tags.operator, tags.punctuation, tags.bracket, tags.separator],
    color: 'var(--text-secondary)',
  },
  { tag: tags.invalid, color: 'var(--danger)' },
]);

export const darkEditorTheme = [theme, syntaxHighlighting(highlighting)];
