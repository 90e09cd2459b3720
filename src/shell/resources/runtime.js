// Injected into every page of the app before its own scripts run: the
// page's side of the bridge and of the window's title bar.
(() => {
  'use strict';
  const handlers = window.webkit.messageHandlers;
  const pending = new Set();
  const listeners = new Map();

  const drawCallID = () => {
    let id;
    do {
      id = crypto.getRandomValues(new Uint32Array(2)).join('-');
    } while (pending.has(id));
    return id;
  };

  // Resolves with the method's result (JSON), rejects with an Error whose
  // message is the service's error text. The promise carries its call id.
  const call = (method, args) => {
    const id = drawCallID();
    pending.add(id);
    const message = JSON.stringify({ kind: 'call', id, method, args: args ?? [] });
    const promise = handlers.tavonix.postMessage(message).then(
      (reply) => {
        pending.delete(id);
        const answer = JSON.parse(reply);
        if ('error' in answer) throw new Error(answer.error);
        return answer.result;
      },
      (failure) => {
        pending.delete(id);
        throw new Error(`Binding call failed: ${failure?.message ?? failure}`);
      },
    );
    promise.callID = id;
    return promise;
  };

  const cancel = (id) => {
    if (pending.has(id)) handlers.tavonix.postMessage(JSON.stringify({ kind: 'cancel', id }));
  };

  const onEvent = (name, listener) => {
    if (!listeners.has(name)) listeners.set(name, []);
    listeners.get(name).push(listener);
    return () => {
      const list = listeners.get(name) ?? [];
      const at = list.indexOf(listener);
      if (at >= 0) list.splice(at, 1);
    };
  };

  const dispatchEvent = (name, data) => {
    for (const listener of [...(listeners.get(name) ?? [])]) {
      try {
        listener(data);
      } catch (error) {
        console.error(error);
      }
    }
  };

  const windowOp = (op, edge) => handlers.tavonixWindow.postMessage(JSON.stringify({ op, edge }));
  const edges = new Set(['n', 's', 'e', 'w', 'ne', 'nw', 'se', 'sw']);

  // Elements marked data-tavonix-region="caption" move the window, those
  // marked "resize-<edge>" resize it; a marked descendant (for example
  // "none" on a button) takes precedence over its ancestors.
  const regionOf = (target) => target?.closest?.('[data-tavonix-region]')?.dataset.tavonixRegion ?? '';
  window.addEventListener('mousedown', (event) => {
    if (event.button !== 0) return;
    const region = regionOf(event.target);
    if (region === 'caption' && event.detail === 2) {
      windowOp('toggle-maximise');
    } else if (region === 'caption') {
      windowOp('move');
    } else if (region.startsWith('resize-') && edges.has(region.slice(7))) {
      windowOp('resize', region.slice(7));
    } else {
      return;
    }
    event.preventDefault();
  });

  Object.defineProperty(window, 'tavonix', {
    value: Object.freeze({
      call,
      cancel,
      onEvent,
      dispatchEvent,
      window: Object.freeze({
        minimise: () => windowOp('minimise'),
        toggleMaximise: () => windowOp('toggle-maximise'),
        close: () => windowOp('close'),
        ready: () => windowOp('ready'),
      }),
    }),
  });
})();
