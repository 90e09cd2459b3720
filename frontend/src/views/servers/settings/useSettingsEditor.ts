import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { serverErrorText } from '../../../bridge/errors';
import type {
  GameserverSettingsDocument,
  GameserverSettingsSchema,
} from '../../../bridge/generated/records';
import { Settings, SettingsSchema, UpdateSettings } from '../../../bridge/generated/ServerService';
import { versionText } from '../../../bridge/versionText';
import type { ConfirmOptions } from '../../../components/useConfirm';
import { changedSettings, withSetting, worldChangeAmong } from './settingsChanges';

const worldChangeQuestion =
  'Diese Änderung betrifft die Spielwelt. Änderung ausdrücklich bestätigen?';
const discardQuestion = 'Ungespeicherte Änderungen verwerfen und neu laden?';
const savedNotice = 'Einstellungen wurden übernommen.';
const savedNoticeMs = 2200;
// The text every version conflict maps to; only a reload can resolve one.
const conflictText = serverErrorText('SETTINGS_VERSION_CONFLICT');

function fetchSettings(serverId: string) {
  return Promise.all([Settings(serverId), SettingsSchema(serverId)]);
}

type Confirm = (message: string, options?: ConfirmOptions) => Promise<boolean>;
type SettingsBusy = 'load' | 'save' | null;

/** Document, schema and the user's working copy of one server's settings. */
export function useSettingsEditor(serverId: string, confirm: Confirm) {
  const [document, setDocument] = useState<GameserverSettingsDocument | null>(null);
  const [schema, setSchema] = useState<GameserverSettingsSchema | null>(null);
  const [working, setWorking] = useState<Record<string, unknown>>({});
  const [busy, setBusy] = useState<SettingsBusy>('load');
  const [error, setError] = useState<string | null>(null);
  const [saved, setSaved] = useState(false);
  // Answers that arrive after the tab went away are dropped.
  const active = useRef(true);

  const changes = useMemo(
    () => (document ? changedSettings(working, document) : {}),
    [working, document],
  );
  const changedKeys = useMemo(() => Object.keys(changes), [changes]);

  const receive = useCallback(
    (received: Promise<[GameserverSettingsDocument, GameserverSettingsSchema]>) =>
      received
        .then(([nextDocument, nextSchema]) => {
          if (!active.current) return;
          setDocument(nextDocument);
          setSchema(nextSchema);
          setWorking({ ...nextDocument.settings });
        })
        .catch((failure: unknown) => {
          if (active.current) setError(serverErrorText(failure));
        })
        .finally(() => {
          if (active.current) setBusy(null);
        }),
    [],
  );

  useEffect(() => {
    active.current = true;
    void receive(fetchSettings(serverId));
    return () => {
      active.current = false;
    };
  }, [serverId, receive]);

  useEffect(() => {
    if (!saved) return;
    const timer = window.setTimeout(() => setSaved(false), savedNoticeMs);
    return () => window.clearTimeout(timer);
  }, [saved]);

  const setValue = useCallback(
    (key: string, value: unknown) => {
      if (!document) return;
      setWorking((current) => withSetting(current, document.settings, key, value));
    },
    [document],
  );

  // Reloading discards the edits, so they are only dropped when the user agrees.
  const reload = async () => {
    if (busy) return;
    if (changedKeys.length > 0 && !(await confirm(discardQuestion, { confirmLabel: 'Verwerfen' })))
      return;
    setBusy('load');
    setError(null);
    setSaved(false);
    await receive(fetchSettings(serverId));
  };

  const save = async () => {
    if (!document || !schema || busy || changedKeys.length === 0) return;
    const worldChange = worldChangeAmong(changedKeys, schema.fields);
    if (worldChange && !(await confirm(worldChangeQuestion))) return;
    setBusy('save');
    setError(null);
    setSaved(false);
    try {
      const next = await UpdateSettings(
        serverId,
        versionText(document.version),
        worldChange,
        changes,
      );
      if (!active.current) return;
      setDocument(next);
      setWorking({ ...next.settings });
      setSaved(true);
    } catch (failure) {
      // The working copy stays as it is so no edit is lost.
      if (active.current) setError(serverErrorText(failure));
    } finally {
      if (active.current) setBusy(null);
    }
  };

  return {
    document,
    schema,
    working,
    changedKeys,
    busy,
    error,
    conflict: error === conflictText,
    success: saved ? savedNotice : null,
    setValue,
    reload,
    save,
  };
}
