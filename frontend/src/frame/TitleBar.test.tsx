import { fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { FrameActions } from './frameActions';
import { TitleBar } from './TitleBar';

vi.mock('../bridge/runtime', () => ({
  windowControls: { minimise: vi.fn(), toggleMaximise: vi.fn(), close: vi.fn() },
}));

let actions: FrameActions;

beforeEach(() => {
  actions = {
    setSection: vi.fn(),
    openServer: vi.fn(),
    rent: vi.fn(),
    openHelp: vi.fn(),
    openAbout: vi.fn(),
    openWallet: vi.fn(),
    openTradeFair: vi.fn(),
    logout: vi.fn(),
  };
});

const menuButton = (label: string) =>
  within(screen.getByRole('navigation', { name: 'Menü' })).getByRole('button', { name: label });
const entry = (label: string) => screen.getByRole('menuitem', { name: label });

/** Renders the bar with focus on a menu button. */
function focusMenu(label: string) {
  const user = userEvent.setup();
  render(<TitleBar actions={actions} />);
  menuButton(label).focus();
  return user;
}

describe('title-bar menus', () => {
  it.each([
    { key: '{Enter}', focused: 'Übersicht' },
    { key: ' ', focused: 'Übersicht' },
    { key: '{ArrowDown}', focused: 'Übersicht' },
    { key: '{ArrowUp}', focused: 'Abmelden' },
  ])('$key on the button opens the menu on $focused', async ({ key, focused }) => {
    const user = focusMenu('Tavonix');
    await user.keyboard(key);
    expect(screen.getByRole('menu', { name: 'Tavonix' })).toBeInTheDocument();
    expect(menuButton('Tavonix')).toHaveAttribute('aria-expanded', 'true');
    expect(menuButton('Tavonix')).toHaveAttribute('aria-haspopup', 'menu');
    expect(entry(focused)).toHaveFocus();
    expect(screen.getAllByRole('menuitem')).toHaveLength(3);
  });

  it.each([
    { keys: '{ArrowDown}', focused: 'Einstellungen' },
    { keys: '{ArrowDown}{ArrowDown}{ArrowDown}', focused: 'Übersicht' },
    { keys: '{ArrowUp}', focused: 'Abmelden' },
    { keys: '{End}', focused: 'Abmelden' },
    { keys: '{End}{Home}', focused: 'Übersicht' },
    { keys: 'a', focused: 'Abmelden' },
    { keys: 'E', focused: 'Einstellungen' },
    { keys: 'aü', focused: 'Übersicht' },
    { keys: 'x', focused: 'Übersicht' },
  ])('$keys in the open menu moves to $focused', async ({ keys, focused }) => {
    const user = focusMenu('Tavonix');
    await user.keyboard('{ArrowDown}');
    await user.keyboard(keys);
    expect(entry(focused)).toHaveFocus();
  });

  it.each([
    { from: 'Tavonix', key: '{ArrowRight}', menu: 'Ansicht', focused: 'Startseite' },
    { from: 'Ansicht', key: '{ArrowLeft}', menu: 'Tavonix', focused: 'Übersicht' },
    { from: 'Tavonix', key: '{ArrowLeft}', menu: 'Hilfe', focused: 'Tavonix-Hilfe' },
    { from: 'Hilfe', key: '{ArrowRight}', menu: 'Tavonix', focused: 'Übersicht' },
  ])('$key from $from opens $menu', async ({ from, key, menu, focused }) => {
    const user = focusMenu(from);
    await user.keyboard('{ArrowDown}');
    await user.keyboard(key);
    expect(screen.getAllByRole('menu')).toHaveLength(1);
    expect(screen.getByRole('menu', { name: menu })).toBeInTheDocument();
    expect(menuButton(from)).toHaveAttribute('aria-expanded', 'false');
    expect(entry(focused)).toHaveFocus();
  });

  it.each([
    { key: '{Escape}', focused: 'Freunde' },
    { key: '{Tab}', focused: 'Gameserver' },
  ])('$key closes the menu and leaves focus on $focused', async ({ key, focused }) => {
    const user = focusMenu('Freunde');
    await user.keyboard('{ArrowDown}');
    await user.keyboard(key);
    expect(screen.queryByRole('menu')).toBeNull();
    expect(menuButton('Freunde')).toHaveAttribute('aria-expanded', 'false');
    expect(menuButton(focused)).toHaveFocus();
  });

  it('closes when the pointer leaves, handing focus back to the button', async () => {
    const user = focusMenu('Ansicht');
    await user.keyboard('{ArrowDown}');
    fireEvent.mouseLeave(menuButton('Ansicht').parentElement!);
    expect(screen.queryByRole('menu')).toBeNull();
    expect(menuButton('Ansicht')).toHaveFocus();
  });

  it('runs an entry chosen with Enter and hands focus back to the menu button', async () => {
    const user = focusMenu('Hilfe');
    await user.keyboard('{ArrowDown}i{Enter}');
    expect(actions.openAbout).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole('menu')).toBeNull();
    expect(menuButton('Hilfe')).toHaveFocus();
  });

  it('opens and closes by pointer without moving focus into the menu', async () => {
    // The simulated pointer reports no related target when it moves, which
    // reads as leaving the menu; a real pointer stays inside.
    const user = userEvent.setup({ skipHover: true });
    render(<TitleBar actions={actions} />);
    await user.click(menuButton('Gameserver'));
    expect(screen.getByRole('menu', { name: 'Gameserver' })).toBeInTheDocument();
    expect(menuButton('Gameserver')).toHaveFocus();
    await user.keyboard('{ArrowDown}');
    expect(entry('Meine Gameserver')).toHaveFocus();

    await user.click(entry('Neuen Gameserver mieten'));
    expect(actions.setSection).toHaveBeenCalledWith('rent');
    expect(screen.queryByRole('menu')).toBeNull();

    await user.click(menuButton('Gameserver'));
    await user.click(menuButton('Gameserver'));
    expect(screen.queryByRole('menu')).toBeNull();
  });
});
