import { Icon } from '../../components/Icon';
import { serverFilters } from './serverCatalog';
import type { ServerFilterState } from './useServerFilter';

interface ServerFilterBarProps {
  state: ServerFilterState;
  placeholder: string;
  compact?: boolean;
}

/** Search field and the three filter buttons with their counts. */
export function ServerFilterBar({ state, placeholder, compact }: ServerFilterBarProps) {
  return (
    <div className="server-filter-bar" data-compact={compact === true}>
      <label className="server-search">
        <Icon name="search" size={16} />
        <input
          type="search"
          className="text-field"
          placeholder={placeholder}
          aria-label={placeholder}
          value={state.search}
          onChange={(event) => state.setSearch(event.target.value)}
        />
      </label>
      <div className="server-filters" role="group" aria-label="Serverfilter">
        {serverFilters.map(({ id, label }) => (
          <button
            key={id}
            type="button"
            className="server-filter"
            aria-pressed={state.filter === id}
            onClick={() => state.setFilter(id)}
          >
            {label}
            <span className="server-filter-count">{state.counts[id]}</span>
          </button>
        ))}
      </div>
    </div>
  );
}
