import { useState } from 'react';
import type { GameserverFileItem } from '../../../bridge/generated/records';
import { Icon } from '../../../components/Icon';
import { EmptyState, Panel } from '../../../components/Panel';
import { Spinner } from '../../../components/Spinner';
import { useConfirm } from '../../../components/useConfirm';
import { usePrompt } from '../../../components/usePrompt';
import { BusyButton } from '../BusyButton';
import { LoadingLine } from '../LoadingLine';
import type { ServerTabProps } from '../serverTab';
import { FileEditor } from './FileEditor';
import { breadcrumbText } from './filePaths';
import { FileRootTabs } from './FileRootTabs';
import { FileRow } from './FileRow';
import { UploadButton } from './UploadButton';
import { useFileBrowser } from './useFileBrowser';
import './files.css';

/** The file manager of the server detail: roots, folders, uploads and the text editor. */
export function FilesTab({ detail }: ServerTabProps) {
  const [confirm, confirmDialog] = useConfirm();
  const [prompt, promptDialog] = usePrompt();
  const files = useFileBrowser(detail.id, confirm, prompt);
  const [editing, setEditing] = useState<GameserverFileItem | null>(null);
  const { root, path, items, busy, readOnly } = files;
  const anyBusy = busy !== null;
  const mayWrite = detail.capabilities.files.write && !readOnly;

  if (editing && root) {
    return (
      <FileEditor
        serverId={detail.id}
        root={root}
        item={editing}
        readOnly={!mayWrite}
        onClose={(saved) => {
          setEditing(null);
          if (saved) void files.list();
        }}
      />
    );
  }

  return (
    <Panel
      eyebrow="Dateien"
      heading="Sicherer Dateimanager"
      className="files-tab"
      error={files.error}
      actions={
        <>
          <BusyButton
            label="Aktualisieren"
            icon="refresh"
            busy={busy === 'list'}
            disabled={anyBusy || !root}
            className="btn btn-small"
            onClick={() => void files.list()}
          />
          {mayWrite && (
            <>
              <button
                type="button"
                className="btn btn-small"
                disabled={anyBusy}
                aria-busy={busy === 'folder' || undefined}
                onClick={() => void files.makeFolder()}
              >
                {busy === 'folder' && <Spinner size="small" />}
                Ordner
              </button>
              <UploadButton
                busy={busy === 'upload'}
                disabled={anyBusy}
                onFile={(file) => void files.upload(file)}
              />
            </>
          )}
        </>
      }
    >
      {files.roots && files.roots.length > 0 && (
        <FileRootTabs
          roots={files.roots}
          current={root}
          disabled={anyBusy}
          onSelect={(name) => void files.selectRoot(name)}
        />
      )}
      {root && (
        <div className="file-crumbs">
          <button
            type="button"
            className="icon-button"
            aria-label="Übergeordneter Ordner"
            title="Übergeordneter Ordner"
            disabled={anyBusy || path === ''}
            onClick={() => void files.up()}
          >
            ‹
          </button>
          <span className="file-crumb-path">{breadcrumbText(root, path)}</span>
        </div>
      )}
      {busy !== null && items.length === 0 && <LoadingLine text="Dateien werden geladen …" />}
      {items.length > 0 && (
        <ul className="file-rows" aria-label="Einträge" aria-busy={anyBusy || undefined}>
          {items.map((item) => (
            <FileRow
              key={item.path}
              item={item}
              readOnly={readOnly}
              writable={mayWrite}
              busy={busy}
              onOpen={() => void files.open(item)}
              onEdit={() => setEditing(item)}
              onDownload={() => void files.download(item)}
              onRename={() => void files.rename(item)}
              onDelete={() => void files.remove(item)}
            />
          ))}
        </ul>
      )}
      {busy === null && files.listed && items.length === 0 && (
        <EmptyState
          icon={<Icon name="server" size={28} />}
          title="Ordner ist leer"
          text="In diesem Verzeichnis sind keine Einträge vorhanden."
        />
      )}
      {busy === null && files.roots?.length === 0 && (
        <EmptyState
          icon={<Icon name="server" size={28} />}
          title="Keine Dateibereiche"
          text="Für diesen Gameserver sind keine Dateibereiche freigegeben."
        />
      )}
      {confirmDialog}
      {promptDialog}
    </Panel>
  );
}
