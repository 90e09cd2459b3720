import { bindingFailure, type PendingCall, type Transport, type WindowControls } from './transport';

// The object the desktop shell injects as window.tavonix before the page's
// own scripts run.
export interface DesktopBridge {
  call(methodId: number, args: unknown[]): Promise<unknown> & { callID?: string };
  cancel(callId: string): void;
  onEvent(name: string, listener: (data: unknown) => void): () => void;
  window: WindowControls;
}

export function desktopTransport(bridge: DesktopBridge): Transport {
  return {
    call(methodId, args): PendingCall {
      let sent: ReturnType<DesktopBridge['call']>;
      try {
        sent = bridge.call(methodId, args);
      } catch (failure) {
        return { result: Promise.reject(bindingFailure(failure)), cancel() {} };
      }
      // The shell's runtime draws the call id and rejects with the service's
      // error text; anything else that reaches here is the transport's fault.
      const result = sent.catch((failure: unknown) => {
        throw failure instanceof Error ? failure : bindingFailure(failure);
      });
      return {
        result,
        cancel() {
          if (sent.callID !== undefined) bridge.cancel(sent.callID);
        },
      };
    },
    subscribe: (name, deliver) => bridge.onEvent(name, deliver),
    windowControls: bridge.window,
  };
}
