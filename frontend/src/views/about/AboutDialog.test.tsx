import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { SystemInfo } from '../../bridge/generated/records';
import * as ShellService from '../../bridge/generated/ShellService';
import { AboutDialog } from './AboutDialog';

vi.mock('../../bridge/generated/ShellService', () => ({ GetSystemInfo: vi.fn() }));
vi.mock('virtual:bundled-licences', () => ({
  default: [
    { name: 'react', version: '19.3.1', license: 'MIT', text: 'MIT License\n\nCopyright Meta' },
    { name: 'bare', version: '1.0.0', license: 'ISC', text: null },
  ],
}));

const systemInfo = vi.mocked(ShellService.GetSystemInfo);

async function renderAbout() {
  const onClose = vi.fn();
  const view = render(<AboutDialog onClose={onClose} />);
  await act(async () => undefined);
  return { ...view, onClose };
}

const value = (label: string) => screen.getByText(label).nextElementSibling?.textContent;

describe('about dialog', () => {
  it('shows the version and reads the system overview while open', async () => {
    let answer: (info: SystemInfo) => void = () => undefined;
    systemInfo.mockReturnValue(new Promise((resolve) => (answer = resolve)));
    await renderAbout();
    expect(screen.getByRole('dialog', { name: 'Info über Tavonix' })).toBeInTheDocument();
    expect(screen.getByTestId('about-version')).toHaveTextContent('0.9.4-beta.2');
    expect(screen.getByRole('status')).toHaveTextContent('Systeminformationen werden gelesen …');

    await act(async () =>
      answer(
        SystemInfo.createFrom({
          tavonix_version: ' 0.9.4-beta.2+local ',
          operating_system: 'Debian GNU/Linux 12',
          architecture: 'x86_64',
          computer_name: '  ',
          desktop: 'GNOME',
          processor_cores: 0,
          language: 'de_DE.UTF-8',
        }),
      ),
    );
    expect(screen.queryByRole('status')).toBeNull();
    expect(value('Betriebssystem')).toBe('Debian GNU/Linux 12');
    expect(value('Computername')).toBe('Nicht verfügbar');
    expect(value('Prozessorkerne')).toBe('Nicht verfügbar');
    expect(value('Sprache')).toBe('de_DE.UTF-8');
    expect(screen.getByText('Tavonix v0.9.4-beta.2+local')).toBeInTheDocument();
  });

  it('shows every value as unavailable when the overview cannot be read', async () => {
    systemInfo.mockRejectedValue(new Error('boom'));
    await renderAbout();
    expect(value('Systemtyp')).toBe('Nicht verfügbar');
    expect(value('Prozessorkerne')).toBe('Nicht verfügbar');
    expect(screen.getByText('Tavonix v0.9.4-beta.2')).toBeInTheDocument();
  });

  it('lists the bundled libraries with their licence texts and goes back', async () => {
    systemInfo.mockResolvedValue(SystemInfo.createFrom({ processor_cores: 8 }));
    await renderAbout();
    expect(value('Prozessorkerne')).toBe('8');
    const user = userEvent.setup();
    await user.click(screen.getByRole('button', { name: 'Open-Source-Lizenzen anzeigen' }));
    const list = await screen.findByRole('list');
    expect(within(list).getAllByRole('listitem')).toHaveLength(2);
    expect(within(list).getByText('19.3.1 · MIT')).toBeInTheDocument();
    expect(within(list).getByText(/Copyright Meta/)).toBeInTheDocument();
    expect(within(list).getByText(/keinen eigenen Lizenztext.*ISC/)).toBeInTheDocument();
    expect(screen.getByRole('button', { name: '‹ Zurück zur Info' })).toHaveFocus();

    await user.click(screen.getByRole('button', { name: '‹ Zurück zur Info' }));
    expect(screen.getByTestId('about-version')).toBeInTheDocument();
  });

  it('closes from its button', async () => {
    systemInfo.mockResolvedValue(SystemInfo.createFrom({}));
    const { onClose } = await renderAbout();
    await userEvent.click(screen.getByRole('button', { name: 'Info schließen' }));
    expect(onClose).toHaveBeenCalled();
  });
});
