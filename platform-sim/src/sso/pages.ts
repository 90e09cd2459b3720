// The German sign-in page of the SSO service.
import { esc, page } from "../web/html";
import type { User } from "../data/world";

export function loginPage(opts: {
  requestId: string;
  action: string;
  deviceName: string;
  email?: string;
  error?: string;
  demoUsers: User[];
}): string {
  const device = opts.deviceName
    ? `<p>Anmeldung für <strong>${esc(opts.deviceName)}</strong></p>`
    : "";
  const error = opts.error
    ? `<div class="error" role="alert">${esc(opts.error)}</div>`
    : "";
  const demo = opts.demoUsers
    .map(
      (u) =>
        `<tr><td>${esc(u.display_name)}</td><td><code>${esc(u.email)}</code></td><td><code>${esc(u.password ?? "")}</code></td></tr>`,
    )
    .join("");
  return page(
    "Halvenkor – Anmelden",
    `<h1>Bei Halvenkor anmelden</h1>
<p>Melde dich an, um Tavonix mit deinem Halvenkor-Konto zu verbinden.</p>
${device}${error}
<form method="post" action="${esc(opts.action)}">
<input type="hidden" name="request_id" value="${esc(opts.requestId)}">
<label for="email">E-Mail-Adresse oder Benutzername</label>
<input id="email" name="email" type="text" autocomplete="username" value="${esc(opts.email ?? "")}" required autofocus>
<label for="password">Passwort</label>
<input id="password" name="password" type="password" autocomplete="current-password" required>
<div class="row">
<button class="primary" type="submit" name="action" value="login">Anmelden</button>
<button class="secondary" type="submit" name="action" value="cancel" formnovalidate>Abbrechen</button>
</div>
</form>
<div class="demo"><strong>Demo-Konten dieses Simulators</strong>
<table>${demo}</table>
<p class="muted">Lokaler Halvenkor-Simulator – keine echten Konten, keine echten Zahlungen.</p>
</div>`,
  );
}

export function ssoErrorPage(title: string, message: string): string {
  return page(
    "Halvenkor – Anmeldung",
    `<h1>${esc(title)}</h1><p>${esc(message)}</p>`,
  );
}
