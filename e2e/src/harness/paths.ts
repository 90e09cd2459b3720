import path from "node:path";

// Compiled files sit in e2e/dist/src/harness.
export const e2eRoot = path.resolve(__dirname, "../../..");
export const repoRoot = path.resolve(e2eRoot, "..");
export const artifactsDir = path.join(e2eRoot, "artifacts");

// The native build to test; scripts/test-e2e and scripts/test-smoke pass it.
export const buildDir = path.resolve(
  repoRoot,
  process.env.TAVONIX_BUILD_DIR ?? "build/local",
);
export const devhostBinary = path.join(buildDir, "devhost/tavonix-devhost");
export const tavonixBinary = path.join(buildDir, "src/app/tavonix");
// A front end built elsewhere may stand in for frontend/dist (devhost only).
export const frontendDist = path.resolve(
  repoRoot,
  process.env.TAVONIX_FRONTEND_DIST ?? "frontend/dist",
);
export const simulatorMain = path.join(
  repoRoot,
  "platform-sim/dist/src/main.js",
);
export const secretServiceWrapper = path.join(
  repoRoot,
  "tests/support/with-secret-service.sh",
);
// The stand-in desktop notification service and the launcher helpers that
// put it on a private bus.
export const notificationCapture = path.join(
  repoRoot,
  "tests/support/notification_capture.py",
);
export const privateSessionHelpers = path.join(
  repoRoot,
  "tests/support/private-session.sh",
);
