import { Icon } from '../../components/Icon';

/** Stands in for a tool whose view comes in a later version. */
export function ComingTab({ label }: { label: string }) {
  return (
    <div className="server-coming" data-testid="server-tab-coming">
      <Icon name="shield" size={26} />
      <strong>{label}</strong>
      <p>Dieser Bereich wird derzeit vorbereitet und in einer kommenden Version freigeschaltet.</p>
    </div>
  );
}
