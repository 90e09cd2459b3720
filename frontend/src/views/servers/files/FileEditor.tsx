import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { serverErrorText } from '../../../bridge/errors';
import type { GameserverFileItem } from '../../../bridge/generated/records';
import { ReadFile, WriteFile } from '../../../bridge/generated/ServerService';
import { Panel, SuccessLine } from '../../../components/Panel';
import { Spinner } from '../../../components/Spinner';
import { useConfirm } from '../../../components/useConfirm';
import { LoadingLine } from '../LoadingLine';
import { ToneBadge } from '../ToneBadge';
import { loadCodeEditor, type CodeEditor } from './codeEditor';
import { breadcrumbText } from './filePaths';
import { fileText, NotTextError, textToBase64 } from './textContent';
import { editorLanguage } from './textFiles';

const savedNotice = 'Datei gespeichert.';
const discardQuestion = 'Ungespeicherte Änderungen verwerfen?';
const notTextError = 'Die Datei enthält keinen UTF-8-Text und kann nur heruntergeladen werden.';

interface FileEditorProps {
  serverId: string;
  root: string;
  item: GameserverFileItem;
  /** Shows the text without letting it be changed or saved. */
  readOnly: boolean;
  /** Back to the list; saved tells whether the file was written meanwhile. */
  onClose: (saved: boolean) => void;
}

/** A text file of the server, opened in place for reading and editing. */
export function FileEditor({ serverId, root, item, readOnly, onClose }: FileEditorProps) {
  const holder = useRef<HTMLDivElement>(null);
  const editor = useRef<CodeEditor | null>(null);
  const [ready, setReady] = useState(false);
  const [loading, setLoading] = useState(true);
  const [dirty, setDirty] = useState(false);
  const [saving, setSaving] = useState(false);
  const [saved, setSaved] = useState(false);
  const [notice, setNotice] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [confirm, confirmDialog] = useConfirm();

  useEffect(() => {
    let current = true;
    let created: CodeEditor | null = null;
    Promise.all([ReadFile(serverId, root, item.path), loadCodeEditor()])
      .then(([read, createEditor]) => {
        if (!current || !holder.current) return;
        created = createEditor({
          parent: holder.current,
          text: fileText(read),
          language: editorLanguage(item.name) ?? 'plain',
          readOnly,
          label: `Inhalt von ${item.name}`,
          onDirtyChange: (changed) => {
            setDirty(changed);
            if (changed) setNotice(null);
          },
        });
        editor.current = created;
        setReady(true);
      })
      .catch((failure: unknown) => {
        if (current)
          setError(failure instanceof NotTextError ? notTextError : serverErrorText(failure));
      })
      .finally(() => {
        if (current) setLoading(false);
      });
    return () => {
      current = false;
      created?.destroy();
      editor.current = null;
    };
  }, [serverId, root, item.path, item.name, readOnly]);

  const canSave = ready && !readOnly && dirty && !saving;

  const save = async () => {
    const open = editor.current;
    if (!open || !canSave) return;
    setSaving(true);
    setError(null);
    setNotice(null);
    const text = open.text();
    try {
      await WriteFile(serverId, root, item.path, await textToBase64(text));
      open.markSaved(text);
      setSaved(true);
      setNotice(savedNotice);
    } catch (failure) {
      setError(serverErrorText(failure));
    } finally {
      setSaving(false);
    }
  };

  const close = async () => {
    if (dirty && !(await confirm(discardQuestion, { confirmLabel: 'Verwerfen' }))) return;
    onClose(saved);
  };

  // Ctrl+S (Cmd+S) saves from anywhere in the editor panel.
  const onKeyDown = (event: KeyboardEvent) => {
    if (!(event.ctrlKey || event.metaKey) || event.key.toLowerCase() !== 's') return;
    event.preventDefault();
    void save();
  };

  return (
    <div className="file-editor" onKeyDown={onKeyDown}>
      <Panel
        eyebrow={readOnly ? 'Datei ansehen' : 'Datei bearbeiten'}
        heading={item.name}
        error={error}
        actions={
          <>
            {dirty && <ToneBadge tone="pending">Ungespeichert</ToneBadge>}
            {readOnly && <ToneBadge tone="neutral">Nur lesen</ToneBadge>}
            {!readOnly && (
              <button
                type="button"
                className="btn btn-primary btn-small"
                disabled={!canSave}
                aria-busy={saving || undefined}
                title="Strg+S"
                onClick={() => void save()}
              >
                {saving && <Spinner size="small" />}
                {saving ? 'Speichert …' : 'Speichern'}
              </button>
            )}
            <button
              type="button"
              className="btn btn-small"
              disabled={saving}
              onClick={() => void close()}
            >
              Schließen
            </button>
          </>
        }
      >
        <p className="file-editor-path">{breadcrumbText(root, item.path)}</p>
        <SuccessLine message={notice} />
        {loading && <LoadingLine text="Datei wird geladen …" />}
        <div ref={holder} className="file-editor-code" hidden={!ready} />
      </Panel>
      {confirmDialog}
    </div>
  );
}
