import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { SectionBoundary } from './SectionBoundary';

let failing = true;

function Flaky() {
  if (failing) throw new RangeError('invalid language tag: C');
  return <p>Bereich geladen</p>;
}

describe('SectionBoundary', () => {
  it('shows a German message instead of the failed section and tries again on request', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    render(
      <SectionBoundary>
        <Flaky />
      </SectionBoundary>,
    );
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Dieser Bereich konnte nicht angezeigt werden.',
    );
    failing = false;
    await userEvent.click(screen.getByRole('button', { name: 'Erneut versuchen' }));
    expect(screen.getByText('Bereich geladen')).toBeInTheDocument();
  });
});
