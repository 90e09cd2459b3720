// Shared look of every page the simulator serves: the client's dark theme.

export function esc(s: string): string {
  return s
    .replace(/&/g, "&amp;")
    .replace(/</g, "&lt;")
    .replace(/>/g, "&gt;")
    .replace(/"/g, "&quot;")
    .replace(/'/g, "&#39;");
}

const STYLE = `
*{box-sizing:border-box}
body{margin:0;min-height:100vh;background:#050912;color:#f1f5fa;font-family:Inter,"Segoe UI",system-ui,sans-serif;display:flex;align-items:center;justify-content:center}
main{width:100%;max-width:520px;margin:24px}
.card{position:relative;background:#0e1726;border:1px solid #26537d;border-radius:8px;padding:28px;box-shadow:0 0 36px rgba(5,110,236,.15);overflow:hidden}
.card:before{content:"";position:absolute;left:0;right:0;top:0;height:2px;background:linear-gradient(90deg,#056eec,#2cd6f9,#6a35d5,#c344e8)}
.wide{max-width:880px}
h1{font-size:22px;margin:0 0 10px}
h2{font-size:16px;margin:22px 0 8px;color:#cfe0f5}
p{color:#8fa1b8;line-height:1.6;margin:0 0 12px}
label{display:block;font-size:13px;color:#8fa1b8;margin:14px 0 6px}
input[type=email],input[type=password],input[type=text]{width:100%;padding:10px 12px;border-radius:6px;border:1px solid #26537d;background:#08111e;color:#f1f5fa;font-size:15px}
input:focus{outline:2px solid #2cd6f9;outline-offset:1px}
.row{display:flex;gap:10px;margin-top:20px}
button,.btn{flex:1;padding:11px 14px;border-radius:6px;border:0;font-size:15px;font-weight:600;cursor:pointer;text-align:center;text-decoration:none}
.primary{background:linear-gradient(90deg,#056eec,#6a35d5);color:#fff}
.secondary{background:#16233a;color:#cfe0f5;border:1px solid #26537d}
.error{background:rgba(220,60,80,.12);border:1px solid #a33a4c;color:#ffb3bf;padding:10px 12px;border-radius:6px;margin:12px 0}
.demo{margin-top:22px;border-top:1px solid #1c3350;padding-top:14px;font-size:13px;color:#8fa1b8}
.demo table{width:100%;border-collapse:collapse}
.demo td{padding:4px 0}
.demo code{color:#2cd6f9;font-family:ui-monospace,Consolas,monospace}
.muted{font-size:12px;color:#5f7189}
.grid{display:grid;grid-template-columns:repeat(auto-fill,minmax(240px,1fr));gap:14px;margin-top:14px}
.tile{background:#0a1322;border:1px solid #1c3350;border-radius:8px;padding:14px}
.tile h3{margin:0 0 6px;font-size:15px}
.price{font-size:20px;font-weight:700;color:#2cd6f9}
.badge{display:inline-block;font-size:11px;padding:2px 8px;border-radius:10px;background:#6a35d5;color:#fff;margin-left:6px}
`;

export function page(
  title: string,
  body: string,
  { wide = false } = {},
): string {
  return `<!DOCTYPE html>
<html lang="de">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>${esc(title)}</title>
<style>${STYLE}</style>
</head>
<body>
<main${wide ? ' class="wide"' : ""}><div class="card">
${body}
</div></main>
</body>
</html>`;
}

export function euro(cents: number): string {
  const sign = cents < 0 ? "-" : "";
  const abs = Math.abs(cents);
  const whole = Math.floor(abs / 100)
    .toString()
    .replace(/\B(?=(\d{3})+(?!\d))/g, ".");
  return `${sign}${whole},${(abs % 100).toString().padStart(2, "0")} €`;
}
