import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { HelpDialog } from './HelpDialog';

function renderHelp() {
  const onClose = vi.fn();
  const onNavigate = vi.fn();
  render(<HelpDialog onClose={onClose} onNavigate={onNavigate} />);
  return { onClose, onNavigate, user: userEvent.setup() };
}

const search = () => screen.getByRole('searchbox', { name: 'Hilfe durchsuchen' });
const question = (name: string) => screen.getByRole('button', { name: new RegExp(`^${name}`) });

describe('help dialog', () => {
  it('opens with the first topic open, all topics listed and the search focused', () => {
    renderHelp();
    expect(screen.getByRole('dialog', { name: 'Tavonix Hilfe' })).toBeInTheDocument();
    expect(search()).toHaveFocus();
    expect(screen.getByText('34 Treffer')).toBeInTheDocument();
    expect(question('Was ist Tavonix\\?')).toHaveAttribute('aria-expanded', 'true');
    const categories = screen.getByRole('navigation', { name: 'Hilfebereiche' });
    expect(within(categories).getByRole('button', { name: 'Erste Schritte 3' })).toHaveAttribute(
      'aria-current',
      'true',
    );
  });

  it('filters while typing, ignoring umlauts', async () => {
    const { user } = renderHelp();
    await user.type(search(), 'aufladen');
    expect(screen.getByText('1 Treffer')).toBeInTheDocument();
    expect(question('Kann ich Guthaben')).toBeInTheDocument();
    await user.clear(search());
    await user.type(search(), 'ubersicht');
    expect(screen.getByRole('region', { name: 'Übersicht' })).toBeInTheDocument();
  });

  it('shows the empty result for an unknown word', async () => {
    const { user } = renderHelp();
    await user.type(search(), 'quantencomputer');
    expect(screen.getByText('0 Treffer')).toBeInTheDocument();
    expect(screen.getByText('Kein passendes Hilfethema gefunden')).toBeInTheDocument();
  });

  it('toggles answers and leads to the topic’s section', async () => {
    const { user, onClose, onNavigate } = renderHelp();
    await user.click(question('Was ist Tavonix\\?'));
    expect(screen.queryByRole('button', { name: /Diesen Bereich öffnen/ })).toBeNull();

    await user.click(question('Wie funktionieren Backups\\?'));
    await user.click(screen.getByRole('button', { name: /Diesen Bereich öffnen/ }));
    expect(onNavigate).toHaveBeenCalledWith('servers');
    expect(onClose).toHaveBeenCalled();
  });

  it('offers no way to a section for topics without one', async () => {
    const { user } = renderHelp();
    await user.click(question('Wie melde ich mich an\\?'));
    expect(screen.getByText(/Mit Halvenkor anmelden/)).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: /Diesen Bereich öffnen/ })).toBeNull();
  });

  it('opens the first result of a chosen category', async () => {
    const { user } = renderHelp();
    const categories = screen.getByRole('navigation', { name: 'Hilfebereiche' });
    await user.click(within(categories).getByRole('button', { name: 'Guthaben 2' }));
    expect(question('Wo sehe ich mein Guthaben\\?')).toHaveAttribute('aria-expanded', 'true');
    expect(within(categories).getByRole('button', { name: 'Guthaben 2' })).toHaveAttribute(
      'aria-current',
      'true',
    );
  });

  it('closes from its button and on Escape', async () => {
    const { user, onClose } = renderHelp();
    await user.click(screen.getByRole('button', { name: 'Hilfe schließen' }));
    await user.keyboard('{Escape}');
    expect(onClose).toHaveBeenCalledTimes(2);
  });
});
