// Public web site: shop page, trade-fair page and the local Stripe checkout.
import { formBody, sendHTML, Router } from "../core/http";
import type { Sim } from "../context";
import { PRODUCTS, gameById } from "../data/catalog";
import { completeStripe } from "../api/commerce";
import { esc, euro, page } from "./html";

function shop(): string {
  const tiles = PRODUCTS.map((p) => {
    const g = gameById(p.game_id)!;
    const badge = p.shop_badge
      ? `<span class="badge">${esc(p.shop_badge)}</span>`
      : "";
    return `<div class="tile"><h3>${esc(p.name)}${badge}</h3><p>${esc(p.shop_short_description)}</p>
<p class="muted">${esc(g.name)} · ${p.slots} Slots · ${p.memory_gb} GB RAM · ${p.storage_gb} GB SSD</p>
<div class="price">${euro(p.price_cents)} <span class="muted">/ ${p.billing_period_days} Tage</span></div>
<p class="muted">${esc(p.availability_label)}${p.setup_fee_cents ? ` · Einrichtung ${euro(p.setup_fee_cents)}` : ""}</p></div>`;
  }).join("");
  return page(
    "Halvenkor – Spielserver mieten",
    `<h1>Spielserver mieten</h1><p>Bestelle deinen Server bequem in Tavonix. Alle Preise verstehen sich als Endpreise; gemäß § 19 UStG wird keine Umsatzsteuer berechnet.</p><div class="grid">${tiles}</div>
<p class="muted" style="margin-top:18px">Lokaler Halvenkor-Simulator – keine echten Bestellungen.</p>`,
    { wide: true },
  );
}

function gamescom(): string {
  return page(
    "Halvenkor auf der gamescom",
    `<h1>Halvenkor auf der gamescom</h1>
<p>Besuche uns in Köln, Halle 10.1, Stand B-042. Wir zeigen Tavonix live: Freundesliste, Sprachchat und Serververwaltung in einer App.</p>
<h2>Am Stand</h2><p>Live-Demos jede volle Stunde, Gutscheine für den ersten Monat und das Entwicklerteam zum Ausfragen.</p>
<h2>Termine</h2><p>Mittwoch bis Sonntag, 10:00–20:00 Uhr.</p>
<p class="muted">Lokaler Halvenkor-Simulator.</p>`,
  );
}

export function webRouter(sim: Sim): Router {
  const r = new Router();
  r.get("/", (ctx) => sendHTML(ctx, 200, shop()));
  r.get("/gamescom", (ctx) => sendHTML(ctx, 200, gamescom()));
  r.get("/static/games/:game/:file", (ctx) => {
    const g = gameById(ctx.params.game);
    const kind = ctx.params.file.replace(/\.svg$/, "");
    if (!g || !ctx.params.file.endsWith(".svg"))
      return sendHTML(
        ctx,
        404,
        page("Nicht gefunden", "<h1>Nicht gefunden</h1>"),
      );
    const [w, h] =
      kind === "icon" ? [128, 128] : kind === "thumb" ? [320, 180] : [920, 430];
    const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}"><defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="${g.accent}"/><stop offset="1" stop-color="#0e1726"/></linearGradient></defs><rect width="${w}" height="${h}" rx="${kind === "icon" ? 20 : 8}" fill="url(#g)"/><text x="50%" y="54%" text-anchor="middle" font-family="Inter,Segoe UI,sans-serif" font-weight="700" font-size="${Math.round(h / 6)}" fill="#f1f5fa">${esc(kind === "icon" ? g.short_name.slice(0, 2).toUpperCase() : g.short_name)}</text></svg>`;
    ctx.res.writeHead(200, {
      "Content-Type": "image/svg+xml",
      "Content-Length": Buffer.byteLength(svg),
      "Cache-Control": "public, max-age=3600",
    });
    ctx.res.end(svg);
  });
  r.get("/stripe/checkout/:id", (ctx) => {
    const s = sim.world.stripeSessions.get(ctx.params.id);
    if (!s)
      return sendHTML(
        ctx,
        404,
        page(
          "Zahlung",
          "<h1>Zahlung nicht gefunden</h1><p>Diese Zahlungssitzung gibt es nicht.</p>",
        ),
      );
    if (s.status !== "open") {
      return sendHTML(
        ctx,
        200,
        page(
          "Zahlung",
          `<h1>${s.status === "paid" ? "Bereits bezahlt" : "Abgebrochen"}</h1><p>Du kannst dieses Fenster schließen und zu Tavonix zurückkehren.</p>`,
        ),
      );
    }
    sendHTML(
      ctx,
      200,
      page(
        "Stripe Checkout (Test)",
        `<h1>Zahlung bestätigen</h1><p>${esc(s.description)}</p><div class="price">${euro(s.amount_cents)}</div>
<p class="muted">Testmodus des Simulators – es wird nichts abgebucht.</p>
<form method="post"><div class="row">
<button class="primary" name="action" value="pay">Jetzt bezahlen</button>
<button class="secondary" name="action" value="cancel">Abbrechen</button>
</div></form>`,
      ),
    );
  });
  r.post("/stripe/checkout/:id", (ctx) => {
    const action = formBody(ctx).get("action");
    const s = completeStripe(
      sim,
      ctx.params.id,
      action === "pay" ? "paid" : "cancelled",
    );
    sendHTML(
      ctx,
      200,
      page(
        "Zahlung",
        s.status === "paid"
          ? "<h1>Zahlung erfolgreich</h1><p>Vielen Dank! Du kannst dieses Fenster schließen und zu Tavonix zurückkehren.</p>"
          : "<h1>Zahlung abgebrochen</h1><p>Es wurde nichts berechnet. Du kannst dieses Fenster schließen.</p>",
      ),
    );
  });
  return r;
}
