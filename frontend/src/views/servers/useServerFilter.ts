import { useState } from 'react';
import { filterCounts, filterServers, type ListedServer, type ServerFilter } from './serverCatalog';

/** Filter and search text of one server list, with the kept servers and the counts. */
export function useServerFilter(servers: readonly ListedServer[]) {
  const [filter, setFilter] = useState<ServerFilter>('all');
  const [search, setSearch] = useState('');
  return {
    filter,
    setFilter,
    search,
    setSearch,
    shown: filterServers(servers, filter, search),
    counts: filterCounts(servers),
  };
}

export type ServerFilterState = ReturnType<typeof useServerFilter>;
