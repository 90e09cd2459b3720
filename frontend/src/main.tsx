import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import App from './frame/App';
import './styles/font.css';
import './styles/app.css';

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
}
