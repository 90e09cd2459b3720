import { useEffect, useState } from 'react';
import type licenceList from 'virtual:bundled-licences';

export type BundledLicence = (typeof licenceList)[number];

export type LicenceState =
  | { status: 'loading' }
  | { status: 'failed' }
  | { status: 'ready'; licences: readonly BundledLicence[] };

/** The licence list, a chunk of its own that is only loaded when asked for. */
export function useBundledLicences(): LicenceState {
  const [state, setState] = useState<LicenceState>({ status: 'loading' });
  useEffect(() => {
    let active = true;
    import('virtual:bundled-licences').then(
      (module) => active && setState({ status: 'ready', licences: module.default }),
      () => active && setState({ status: 'failed' }),
    );
    return () => {
      active = false;
    };
  }, []);
  return state;
}
