import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { describe, expect, it } from 'vitest';
import { useConfirm } from './useConfirm';

function Asker() {
  const [confirm, dialog] = useConfirm();
  const [answer, setAnswer] = useState('–');
  return (
    <>
      <button
        type="button"
        onClick={() =>
          void confirm('Wirklich löschen?', { confirmLabel: 'Löschen' }).then((yes) =>
            setAnswer(String(yes)),
          )
        }
      >
        Fragen
      </button>
      <output>{answer}</output>
      {dialog}
    </>
  );
}

describe('useConfirm', () => {
  it('starts on the safe answer, keeps Tab between the answers and declines on Escape', async () => {
    const user = userEvent.setup();
    render(<Asker />);
    const opener = screen.getByRole('button', { name: 'Fragen' });
    await user.click(opener);

    const dialog = screen.getByRole('alertdialog', { name: 'Wirklich löschen?' });
    expect(dialog).toHaveAttribute('aria-modal', 'true');
    const cancel = screen.getByRole('button', { name: 'Abbrechen' });
    expect(cancel).toHaveFocus();
    await user.tab();
    expect(screen.getByRole('button', { name: 'Löschen' })).toHaveFocus();
    await user.tab();
    expect(cancel).toHaveFocus();

    await user.keyboard('{Escape}');
    expect(screen.queryByRole('alertdialog')).toBeNull();
    expect(screen.getByRole('status')).toHaveTextContent('false');
    expect(opener).toHaveFocus();
  });
});
