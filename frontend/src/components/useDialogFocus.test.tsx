import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useRef, useState, type ReactNode } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { useDialogFocus } from './useDialogFocus';

function Dialog({
  name,
  onClose,
  startOnLast = false,
  children,
}: {
  name: string;
  onClose: () => void;
  startOnLast?: boolean;
  children?: ReactNode;
}) {
  const lastRef = useRef<HTMLButtonElement>(null);
  const { dialogRef, onKeyDown } = useDialogFocus<HTMLDivElement>(
    onClose,
    startOnLast ? lastRef : undefined,
  );
  return (
    <div ref={dialogRef} role="dialog" aria-label={name} tabIndex={-1} onKeyDown={onKeyDown}>
      {children ?? (
        <>
          <button type="button">Erstes</button>
          <button type="button" disabled>
            Gesperrt
          </button>
          <input aria-label="Feld" />
          <button type="button" tabIndex={-1}>
            Ausgelassen
          </button>
          <button ref={lastRef} type="button">
            Letztes
          </button>
        </>
      )}
    </div>
  );
}

function Page({ dialog }: { dialog?: (close: () => void) => ReactNode }) {
  const [open, setOpen] = useState(false);
  const close = () => setOpen(false);
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        Öffnen
      </button>
      <button type="button">Dahinter</button>
      {open && (dialog ? dialog(close) : <Dialog name="Fenster" onClose={close} />)}
    </>
  );
}

async function openFrom(page: ReactNode) {
  const user = userEvent.setup();
  render(page);
  await user.click(screen.getByRole('button', { name: 'Öffnen' }));
  return user;
}

describe('useDialogFocus', () => {
  it('moves focus in, wraps Tab both ways, closes on Escape and returns focus to the opener', async () => {
    const user = await openFrom(<Page />);
    const first = screen.getByRole('button', { name: 'Erstes' });
    const last = screen.getByRole('button', { name: 'Letztes' });
    expect(first).toHaveFocus();

    await user.tab();
    expect(screen.getByRole('textbox', { name: 'Feld' })).toHaveFocus();
    await user.tab();
    expect(last).toHaveFocus();
    await user.tab();
    expect(first).toHaveFocus();
    await user.tab({ shift: true });
    expect(last).toHaveFocus();

    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByRole('button', { name: 'Öffnen' })).toHaveFocus();
  });

  it.each([
    { name: 'the given element', startOnLast: true, content: undefined, focused: 'Letztes' },
    { name: 'the first control', startOnLast: false, content: undefined, focused: 'Erstes' },
    {
      name: 'the dialog without controls',
      startOnLast: false,
      content: <p>Nur Text</p>,
      focused: null,
    },
  ])('starts on $name', async ({ startOnLast, content, focused }) => {
    const user = await openFrom(
      <Page
        dialog={(close) => (
          <Dialog name="Fenster" onClose={close} startOnLast={startOnLast}>
            {content}
          </Dialog>
        )}
      />,
    );
    const expected = focused
      ? screen.getByRole('button', { name: focused })
      : screen.getByRole('dialog');
    expect(expected).toHaveFocus();
    await user.tab();
    await user.tab({ shift: true });
    expect(screen.getByRole('dialog').contains(document.activeElement)).toBe(true);
  });

  it('keeps Escape from the page behind', async () => {
    const onWindowKey = vi.fn();
    window.addEventListener('keydown', onWindowKey);
    try {
      const user = await openFrom(<Page />);
      await user.keyboard('{Escape}');
      expect(screen.queryByRole('dialog')).toBeNull();
      expect(onWindowKey).not.toHaveBeenCalled();
    } finally {
      window.removeEventListener('keydown', onWindowKey);
    }
  });

  it('pulls focus that lands behind the topmost of stacked dialogs back into it', async () => {
    const user = await openFrom(
      <Page
        dialog={(close) => (
          <>
            <Dialog name="Unten" onClose={close}>
              <button type="button">Unten</button>
            </Dialog>
            <Dialog name="Oben" onClose={close}>
              <button type="button">Oben</button>
            </Dialog>
          </>
        )}
      />,
    );
    const top = screen.getByRole('button', { name: 'Oben' });
    expect(top).toHaveFocus();
    screen.getByRole('button', { name: 'Dahinter' }).focus();
    expect(top).toHaveFocus();
    screen.getByRole('button', { name: 'Unten' }).focus();
    expect(top).toHaveFocus();

    await user.keyboard('{Escape}');
    expect(screen.getByRole('button', { name: 'Öffnen' })).toHaveFocus();
  });
});
