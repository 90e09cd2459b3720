import { useRef, useState } from 'react';
import { Eyebrow } from '../../components/Eyebrow';
import { Icon } from '../../components/Icon';
import { ModalDialog } from '../../components/ModalDialog';
import { uiVersion } from '../../frame/appVersion';
import type { SectionId } from '../../frame/sections';
import { groupHelpTopics, searchHelpTopics } from './helpSearch';
import { helpTopics, type HelpTopic } from './helpTopics';
import './help.css';

interface HelpDialogProps {
  onClose: () => void;
  onNavigate: (section: SectionId) => void;
}

/** Searchable questions and answers about every area of the app. */
export function HelpDialog({ onClose, onNavigate }: HelpDialogProps) {
  const searchRef = useRef<HTMLInputElement>(null);
  const [query, setQuery] = useState('');
  const [openId, setOpenId] = useState<string | null>('start');
  const results = searchHelpTopics(helpTopics, query);
  const groups = groupHelpTopics(results);
  const activeCategory = results.find((topic) => topic.id === openId)?.category ?? null;

  const openFromCategory = (topic: HelpTopic) => {
    setOpenId(topic.id);
    document.getElementById(topicElementId(topic.id))?.scrollIntoView?.({ block: 'nearest' });
  };

  const navigate = (section: SectionId) => {
    onNavigate(section);
    onClose();
  };

  return (
    <ModalDialog
      label="Tavonix Hilfe"
      onClose={onClose}
      className="help-dialog"
      initialFocus={searchRef}
    >
      <header className="help-head">
        <span className="help-head-icon">
          <Icon name="help" size={26} />
        </span>
        <div className="help-head-text">
          <Eyebrow>TAVONIX HILFE</Eyebrow>
          <h2>Wie können wir dir helfen?</h2>
          <p>
            Durchsuche alle wichtigen Funktionen von Tavonix. Die Ergebnisse werden während der
            Eingabe sofort gefiltert.
          </p>
        </div>
        <button
          type="button"
          className="icon-button"
          aria-label="Hilfe schließen"
          onClick={onClose}
        >
          <Icon name="close" />
        </button>
      </header>

      <div className="help-search">
        <Icon name="search" size={16} />
        <input
          ref={searchRef}
          type="search"
          className="text-field"
          value={query}
          placeholder="Zum Beispiel: Backup, Freund hinzufügen, Guthaben …"
          aria-label="Hilfe durchsuchen"
          onChange={(event) => setQuery(event.target.value)}
        />
        <span className="help-count" aria-live="polite">
          {results.length} Treffer
        </span>
      </div>

      <div className="help-body">
        <nav className="help-categories" aria-label="Hilfebereiche">
          <span className="help-categories-title">Hilfebereiche</span>
          <span className="help-categories-hint">Wähle ein Thema</span>
          {groups.map((group) => (
            <button
              key={group.name}
              type="button"
              className="help-category"
              aria-current={group.name === activeCategory ? 'true' : undefined}
              onClick={() => openFromCategory(group.topics[0])}
            >
              <span>{group.name}</span>{' '}
              <span className="help-category-count">{group.topics.length}</span>
            </button>
          ))}
        </nav>

        <div className="help-results">
          {groups.length === 0 ? (
            <div className="help-empty">
              <Icon name="search" size={28} />
              <strong>Kein passendes Hilfethema gefunden</strong>
              <p>
                Versuche einen anderen Begriff, zum Beispiel „Server“, „Freunde“, „Nachricht“ oder
                „Passwort“.
              </p>
            </div>
          ) : (
            groups.map((group) => (
              <section key={group.name} className="help-group" aria-label={group.name}>
                <h3>{group.name}</h3>
                {group.topics.map((topic) => (
                  <HelpEntry
                    key={topic.id}
                    topic={topic}
                    open={topic.id === openId}
                    onToggle={() => setOpenId(topic.id === openId ? null : topic.id)}
                    onNavigate={navigate}
                  />
                ))}
              </section>
            ))
          )}
        </div>
      </div>

      <footer className="help-foot">
        <span>
          <kbd>F1</kbd> öffnet diese Hilfe jederzeit.
        </span>
        <span>Tavonix v{uiVersion}</span>
      </footer>
    </ModalDialog>
  );
}

const topicElementId = (id: string) => `help-topic-${id}`;

interface HelpEntryProps {
  topic: HelpTopic;
  open: boolean;
  onToggle: () => void;
  onNavigate: (section: SectionId) => void;
}

function HelpEntry({ topic, open, onToggle, onNavigate }: HelpEntryProps) {
  const target = topic.target;
  const answerId = `${topicElementId(topic.id)}-answer`;
  return (
    <div className="help-entry" id={topicElementId(topic.id)} data-open={open}>
      <button
        type="button"
        className="help-question"
        aria-expanded={open}
        aria-controls={open ? answerId : undefined}
        onClick={onToggle}
      >
        <span>{topic.question}</span>
        <span className="help-chevron" aria-hidden="true">
          ›
        </span>
      </button>
      {open && (
        <div className="help-answer" id={answerId}>
          <p>{topic.answer}</p>
          {target && (
            <button type="button" className="btn btn-small" onClick={() => onNavigate(target)}>
              Diesen Bereich öffnen
              <Icon name="chevron" size={14} />
            </button>
          )}
        </div>
      )}
    </div>
  );
}
