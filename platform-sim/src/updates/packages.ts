// Small but real installer packages: a Debian archive and a Windows stub.
import { createHash } from "node:crypto";
import { gzipSync } from "node:zlib";

function tarEntry(
  name: string,
  data: Buffer,
  mode: number,
  type: "0" | "5",
  mtime: number,
): Buffer {
  const header = Buffer.alloc(512, 0);
  const put = (value: string, offset: number, length: number) =>
    header.write(value, offset, length, "utf8");
  put(name, 0, 100);
  put(mode.toString(8).padStart(7, "0") + "\0", 100, 8);
  put("0000000\0", 108, 8);
  put("0000000\0", 116, 8);
  put(data.length.toString(8).padStart(11, "0") + "\0", 124, 12);
  put(mtime.toString(8).padStart(11, "0") + "\0", 136, 12);
  put("        ", 148, 8);
  put(type, 156, 1);
  put("ustar\0", 257, 6);
  put("00", 263, 2);
  put("root", 265, 32);
  put("root", 297, 32);
  let sum = 0;
  for (const b of header) sum += b;
  put(sum.toString(8).padStart(6, "0") + "\0 ", 148, 8);
  const pad = Buffer.alloc((512 - (data.length % 512)) % 512, 0);
  return Buffer.concat([header, data, pad]);
}

function tarGz(
  entries: { name: string; data?: string; mode?: number; dir?: boolean }[],
  mtime: number,
): Buffer {
  const parts = entries.map((e) =>
    tarEntry(
      e.name,
      Buffer.from(e.data ?? "", "utf8"),
      e.mode ?? (e.dir ? 0o755 : 0o644),
      e.dir ? "5" : "0",
      mtime,
    ),
  );
  parts.push(Buffer.alloc(1024, 0));
  return gzipSync(Buffer.concat(parts));
}

function arMember(name: string, data: Buffer, mtime: number): Buffer {
  const header =
    name.padEnd(16, " ") +
    String(mtime).padEnd(12, " ") +
    "0".padEnd(6, " ") +
    "0".padEnd(6, " ") +
    "100644".padEnd(8, " ") +
    String(data.length).padEnd(10, " ") +
    "`\n";
  return Buffer.concat([
    Buffer.from(header, "ascii"),
    data,
    data.length % 2 ? Buffer.from("\n") : Buffer.alloc(0),
  ]);
}

export function buildDeb(
  version: string,
  packageVersion: string,
  mtime: number,
): Buffer {
  const control = [
    "Package: tavonix",
    `Version: ${packageVersion}`,
    "Architecture: amd64",
    "Maintainer: Halvenkor Simulator <noreply@halvenkor.invalid>",
    "Section: games",
    "Priority: optional",
    "Description: Tavonix desktop client (simulator build)",
    ` Placeholder package ${version} published by the local platform simulator.`,
    "",
  ].join("\n");
  const controlTar = tarGz(
    [
      { name: "./", dir: true },
      { name: "./control", data: control },
    ],
    mtime,
  );
  const dataTar = tarGz(
    [
      { name: "./", dir: true },
      { name: "./usr/", dir: true },
      { name: "./usr/share/", dir: true },
      { name: "./usr/share/doc/", dir: true },
      { name: "./usr/share/doc/tavonix/", dir: true },
      { name: "./usr/share/doc/tavonix/VERSION", data: `${version}\n` },
    ],
    mtime,
  );
  return Buffer.concat([
    Buffer.from("!<arch>\n", "ascii"),
    arMember("debian-binary", Buffer.from("2.0\n"), mtime),
    arMember("control.tar.gz", controlTar, mtime),
    arMember("data.tar.gz", dataTar, mtime),
  ]);
}

export function buildExe(version: string): Buffer {
  // A DOS header with its "MZ" signature and a stub message; not runnable.
  const header = Buffer.alloc(64, 0);
  header.write("MZ", 0, "ascii");
  header.writeUInt16LE(0x90, 2);
  header.writeUInt32LE(64, 60);
  const stub = Buffer.from(
    `This program cannot be run in DOS mode.\r\nTavonix Setup ${version} (simulator)\r\n$`,
    "ascii",
  );
  return Buffer.concat([
    header,
    stub,
    Buffer.alloc(512 - ((64 + stub.length) % 512), 0),
  ]);
}

export interface BuiltPackage {
  platform: "linux" | "windows";
  filename: string;
  data: Buffer;
  sha256: string;
}

export function buildPackages(
  version: string,
  packageVersion: string,
  mtime: number,
): BuiltPackage[] {
  const sha = (b: Buffer) => createHash("sha256").update(b).digest("hex");
  const deb = buildDeb(version, packageVersion, mtime);
  const exe = buildExe(version);
  return [
    {
      platform: "linux",
      filename: `tavonix_${packageVersion}_amd64.deb`,
      data: deb,
      sha256: sha(deb),
    },
    {
      platform: "windows",
      filename: `TavonixSetup-${version}-windows-amd64.exe`,
      data: exe,
      sha256: sha(exe),
    },
  ];
}
