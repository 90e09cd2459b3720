import { useEffect, useLayoutEffect, useRef } from 'react';
import type { IncomingMessageNotice } from '../../bridge/generated/records';
import { onEvent } from '../../bridge/runtime';

/** Calls onNotice for every incoming direct message while mounted; the latest callback is used. */
export function useIncomingMessages(onNotice: (notice: IncomingMessageNotice) => void): void {
  const callback = useRef(onNotice);
  useLayoutEffect(() => {
    callback.current = onNotice;
  });
  useEffect(
    () =>
      onEvent('tavonix:message:incoming', (data) => {
        const notice = data as IncomingMessageNotice;
        if (notice?.other?.user_id) callback.current(notice);
      }),
    [],
  );
}
