import { render, screen } from '@testing-library/react';
import uPlot from 'uplot';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { GameserverMetricHistory } from '../../../bridge/generated/records';
import { MetricHistoryChart } from './MetricHistoryChart';

vi.mock('uplot', () => ({ default: vi.fn() }));

const plot = { setSize: vi.fn(), destroy: vi.fn() };
const chart = vi.mocked(uPlot);
let resized: () => void = () => undefined;
const disconnect = vi.fn();

beforeEach(() => {
  chart.mockImplementation(function () {
    return plot as unknown as uPlot;
  });
  vi.stubGlobal(
    'ResizeObserver',
    class {
      constructor(callback: () => void) {
        resized = callback;
      }
      observe() {}
      disconnect = disconnect;
    },
  );
});

const history = (fields: Record<string, unknown>) => GameserverMetricHistory.createFrom(fields);

describe('MetricHistoryChart', () => {
  it.each([
    ['no history', null],
    ['no samples', history({ window_minutes: 30 })],
  ])('shows the empty text for %s', (_, value) => {
    render(<MetricHistoryChart history={value} />);
    expect(
      screen.getByText('Noch keine historischen Messwerte im gewählten Fenster.'),
    ).toBeVisible();
    expect(screen.queryByRole('img')).not.toBeInTheDocument();
    expect(chart).not.toHaveBeenCalled();
  });

  it.each([
    [{}, 'LETZTE 60 MINUTEN', '2 Messpunkte · Speicherung 24 h'],
    [
      { window_minutes: 15, retention_hours: 72 },
      'LETZTE 15 MINUTEN',
      '2 Messpunkte · Speicherung 72 h',
    ],
  ])('labels the window of %j', (fields, head, note) => {
    render(
      <MetricHistoryChart
        history={history({ ...fields, samples: [{ cpu_percent: 10 }, { cpu_percent: 20 }] })}
      />,
    );
    expect(screen.getByText(head)).toBeVisible();
    expect(screen.getByRole('heading', { name: 'Metrikverlauf' })).toBeVisible();
    expect(screen.getByText(note)).toBeVisible();
    expect(screen.getByText('CPU')).toBeVisible();
    expect(screen.getByText('Arbeitsspeicher relativ')).toBeVisible();
  });

  it('draws the mapped lines on a fixed scale, follows its box and cleans up', () => {
    const { unmount } = render(
      <MetricHistoryChart
        history={history({ samples: [{ cpu_percent: 30, memory_bytes: 100 }] })}
      />,
    );
    const box = screen.getByRole('img', { name: 'CPU- und Arbeitsspeicherverlauf' });
    const [options, data, target] = chart.mock.calls[0];
    expect(target).toBe(box);
    expect(data).toEqual([[50], [70], [0]]);
    expect(options.scales).toEqual({
      x: { time: false, range: [0, 100] },
      y: { range: [0, 100], dir: -1 },
    });
    expect(options.series.slice(1).map((line) => line.points?.show)).toEqual([true, true]);

    resized();
    expect(plot.setSize).toHaveBeenCalledTimes(1);
    unmount();
    expect(disconnect).toHaveBeenCalled();
    expect(plot.destroy).toHaveBeenCalled();
  });
});
