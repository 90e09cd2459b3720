import { useCallback, useEffect, useRef, useState } from 'react';
import type { CustomerOperation } from '../../bridge/generated/records';
import * as ServerService from '../../bridge/generated/ServerService';

export const operationsLoadFailed = 'Die Vorgänge konnten nicht geladen werden.';

const refreshMs = 5000;

export interface Operations {
  operations: CustomerOperation[];
  loading: boolean;
  error: string;
  reload: () => void;
}

/** Every operation of the account, read again every five seconds while shown. */
export function useOperations(): Operations {
  const [operations, setOperations] = useState<CustomerOperation[]>([]);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState('');
  const mounted = useRef(true);

  // A quiet refresh keeps the list and the error as they are when it fails.
  const fetchOperations = useCallback(
    (quiet: boolean) =>
      ServerService.AllOperations().then(
        (next) => {
          if (!mounted.current) return;
          setOperations(next);
          setError('');
          if (!quiet) setLoading(false);
        },
        () => {
          if (!mounted.current || quiet) return;
          setError(operationsLoadFailed);
          setLoading(false);
        },
      ),
    [],
  );

  useEffect(() => {
    mounted.current = true;
    void fetchOperations(false);
    const timer = window.setInterval(() => void fetchOperations(true), refreshMs);
    return () => {
      mounted.current = false;
      window.clearInterval(timer);
    };
  }, [fetchOperations]);

  const reload = useCallback(() => {
    setLoading(true);
    setError('');
    void fetchOperations(false);
  }, [fetchOperations]);

  return { operations, loading, error, reload };
}
