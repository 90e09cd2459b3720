import { act, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { describe, expect, it } from 'vitest';
import { usePrompt, type PromptOptions } from './usePrompt';

function Asker({ options }: { options?: PromptOptions }) {
  const [prompt, dialog] = usePrompt();
  const [answer, setAnswer] = useState('–');
  return (
    <>
      <button
        type="button"
        onClick={() =>
          void prompt('Name des neuen Ordners', options).then((v) => setAnswer(String(v)))
        }
      >
        Fragen
      </button>
      <output>{answer}</output>
      {dialog}
    </>
  );
}

async function ask(options?: PromptOptions) {
  render(<Asker options={options} />);
  const opener = screen.getByRole('button', { name: 'Fragen' });
  opener.focus();
  await act(async () => fireEvent.click(opener));
  return { opener, field: screen.getByRole('textbox', { name: 'Name des neuen Ordners' }) };
}

const answer = () => screen.getByRole('status').textContent;

describe('usePrompt', () => {
  it('asks in a labelled dialog with the field focused', async () => {
    const { field } = await ask();
    expect(screen.getByRole('dialog', { name: 'Name des neuen Ordners' })).toBeVisible();
    expect(field).toHaveFocus();
    expect(field).toHaveValue('');
    expect(screen.getByRole('button', { name: 'Übernehmen' })).toBeDisabled();
  });

  it('answers with the typed text on Enter and gives the focus back', async () => {
    const { field, opener } = await ask();
    fireEvent.change(field, { target: { value: ' maps ' } });
    await act(async () => fireEvent.submit(field));
    expect(answer()).toBe(' maps ');
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    expect(opener).toHaveFocus();
  });

  it('starts with the given text selected and names the button as asked', async () => {
    const { field } = await ask({ initialValue: 'server.properties', confirmLabel: 'Umbenennen' });
    expect(field).toHaveValue('server.properties');
    expect((field as HTMLInputElement).selectionEnd).toBe('server.properties'.length);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Umbenennen' })));
    expect(answer()).toBe('server.properties');
  });

  it.each([
    ['Escape', () => fireEvent.keyDown(screen.getByRole('textbox'), { key: 'Escape' })],
    ['Abbrechen', () => fireEvent.click(screen.getByRole('button', { name: 'Abbrechen' }))],
  ])('%s cancels with null', async (_, cancel) => {
    await ask({ initialValue: 'x' });
    await act(async () => cancel());
    expect(answer()).toBe('null');
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
  });

  it('a blank text cannot be submitted', async () => {
    const { field } = await ask();
    fireEvent.change(field, { target: { value: '   ' } });
    await act(async () => fireEvent.submit(field));
    expect(screen.getByRole('dialog')).toBeVisible();
    expect(answer()).toBe('–');
  });

  it('keeps Tab inside the dialog', async () => {
    const { field } = await ask({ initialValue: 'x' });
    const confirm = screen.getByRole('button', { name: 'Übernehmen' });
    fireEvent.keyDown(field, { key: 'Tab', shiftKey: true });
    expect(confirm).toHaveFocus();
    fireEvent.keyDown(confirm, { key: 'Tab' });
    expect(field).toHaveFocus();
  });
});
