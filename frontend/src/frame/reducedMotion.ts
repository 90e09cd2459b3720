export function applyReducedMotion(enabled: boolean) {
  document.documentElement.dataset.reducedMotion = enabled ? 'true' : 'false';
}
