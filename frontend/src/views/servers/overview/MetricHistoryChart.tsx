import { useEffect, useId, useMemo, useRef } from 'react';
import uPlot from 'uplot';
import 'uplot/dist/uPlot.min.css';
import type {
  GameserverMetricHistory,
  GameserverMetricSample,
} from '../../../bridge/generated/records';
import { historyLines } from './historyChart';
import './metricHistoryChart.css';

// Canvas strokes cannot read CSS variables; the legend uses the same values.
const cpuColour = '#2cd6f9';
const memoryColour = '#b57cff';
const gridColour = 'rgba(143, 161, 184, 0.14)';

interface MetricHistoryChartProps {
  history: GameserverMetricHistory | null;
}

export function MetricHistoryChart({ history }: MetricHistoryChartProps) {
  const headingId = useId();
  if (!history || history.samples.length === 0) {
    return <p className="history-empty">Noch keine historischen Messwerte im gewählten Fenster.</p>;
  }
  return (
    <section className="history" aria-labelledby={headingId}>
      <header className="history-head">
        <div>
          <span className="history-eyebrow">LETZTE {history.window_minutes || 60} MINUTEN</span>
          <h3 id={headingId}>Metrikverlauf</h3>
        </div>
        <span className="history-note">
          {history.samples.length} Messpunkte · Speicherung {history.retention_hours || 24} h
        </span>
      </header>
      <HistoryPlot samples={history.samples} />
      <ul className="history-legend">
        <li>
          <span className="history-swatch" style={{ background: cpuColour }} />
          CPU
        </li>
        <li>
          <span className="history-swatch" style={{ background: memoryColour }} />
          Arbeitsspeicher relativ
        </li>
      </ul>
    </section>
  );
}

function plotOptions(width: number, height: number, single: boolean): uPlot.Options {
  // A lone sample has no segment to stroke, so its points are drawn instead.
  const line = (label: string, stroke: string): uPlot.Series => ({
    label,
    stroke,
    width: 2,
    points: { show: single, size: 6, fill: stroke },
  });
  return {
    width,
    height,
    padding: [6, 4, 6, 4],
    legend: { show: false },
    cursor: { show: false },
    // The drawing's y grows downwards, as the lines are given in drawing units.
    scales: { x: { time: false, range: [0, 100] }, y: { range: [0, 100], dir: -1 } },
    axes: [
      { show: false },
      {
        size: 0,
        gap: 0,
        ticks: { show: false },
        grid: { stroke: gridColour, width: 1 },
        splits: [0, 25, 50, 75, 100],
        values: (_plot, splits) => splits.map(() => ''),
      },
    ],
    series: [{}, line('CPU', cpuColour), line('Arbeitsspeicher relativ', memoryColour)],
  };
}

function boxSize(box: HTMLElement) {
  return { width: Math.max(1, box.clientWidth), height: Math.max(1, box.clientHeight) };
}

function HistoryPlot({ samples }: { samples: GameserverMetricSample[] }) {
  const boxRef = useRef<HTMLDivElement>(null);
  const lines = useMemo(() => historyLines(samples), [samples]);

  useEffect(() => {
    const box = boxRef.current;
    if (!box) return;
    const { width, height } = boxSize(box);
    const plot = new uPlot(
      plotOptions(width, height, lines.x.length === 1),
      [lines.x, lines.cpu, lines.memory],
      box,
    );
    const observer = new ResizeObserver(() => plot.setSize(boxSize(box)));
    observer.observe(box);
    return () => {
      observer.disconnect();
      plot.destroy();
    };
  }, [lines]);

  return (
    <div
      ref={boxRef}
      className="history-plot"
      role="img"
      aria-label="CPU- und Arbeitsspeicherverlauf"
    />
  );
}
