import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import App from './frame/App';
import { preloadFace } from './frame/faces';
import { readWindowMode } from './frame/windowMode';
import './styles/font.css';
import './styles/app.css';

// The first layout waits for the UI font, which ships with the app and is
// there within milliseconds: laid out before it, every page would first look
// up each fallback family of the type stack among the installed fonts.
const fontWaitMs = 300;

void preloadFace(readWindowMode());

function render() {
  const root = document.getElementById('root');
  if (!root) return;
  createRoot(root).render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
}

const timeout = new Promise((settle) => window.setTimeout(settle, fontWaitMs));
void Promise.race([document.fonts.load('1em Inter'), timeout]).then(render, render);
