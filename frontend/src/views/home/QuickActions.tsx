import { Icon, type IconName } from '../../components/Icon';

export interface QuickAction {
  icon: IconName;
  title: string;
  subtitle: string;
  onClick: () => void;
}

export function QuickActions({ actions }: { actions: readonly QuickAction[] }) {
  return (
    <div className="quick-actions" role="group" aria-label="Schnellzugriff">
      {actions.map((action) => (
        <button key={action.title} type="button" className="quick-action" onClick={action.onClick}>
          <span className="quick-action-icon">
            <Icon name={action.icon} size={20} />
          </span>
          <span className="quick-action-text">
            <strong>{action.title}</strong>
            <span>{action.subtitle}</span>
          </span>
          <Icon name="chevron" size={16} className="quick-action-chevron" />
        </button>
      ))}
    </div>
  );
}
