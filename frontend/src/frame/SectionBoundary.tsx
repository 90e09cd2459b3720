import { Component, type ErrorInfo, type ReactNode } from 'react';
import { Icon } from '../components/Icon';

interface SectionBoundaryProps {
  children: ReactNode;
}

interface SectionBoundaryState {
  failed: boolean;
}

/**
 * Keeps a section that fails to load or draw from taking the whole window
 * with it: the frame stays usable and the section can be tried again.
 */
export class SectionBoundary extends Component<SectionBoundaryProps, SectionBoundaryState> {
  state: SectionBoundaryState = { failed: false };

  static getDerivedStateFromError(): SectionBoundaryState {
    return { failed: true };
  }

  componentDidCatch(error: unknown, info: ErrorInfo) {
    console.error('section failed', error, info.componentStack);
  }

  render() {
    if (!this.state.failed) return this.props.children;
    return (
      <div className="section-failed" role="alert">
        <Icon name="shield" size={28} />
        <strong>Dieser Bereich konnte nicht angezeigt werden.</strong>
        <p>Bitte versuche es erneut. Bleibt der Fehler bestehen, starte Tavonix neu.</p>
        <button type="button" className="btn" onClick={() => this.setState({ failed: false })}>
          Erneut versuchen
        </button>
      </div>
    );
  }
}
