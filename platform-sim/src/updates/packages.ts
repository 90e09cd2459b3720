// Small but real installer packages: a Debian archive laid out as the
// client's own package and a Windows stub.
import { createHash, randomBytes } from "node:crypto";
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
  entries: {
    name: string;
    data?: string | Buffer;
    mode?: number;
    dir?: boolean;
  }[],
  mtime: number,
): Buffer {
  const parts = entries.map((e) =>
    tarEntry(
      e.name,
      Buffer.isBuffer(e.data) ? e.data : Buffer.from(e.data ?? "", "utf8"),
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

const applicationId = "de.halvenkor.Tavonix";
const iconSizes = [16, 32, 48, 64, 128, 256];

// What the client's own package (scripts/package) installs, with stand-in
// contents: the same paths, so an update replaces exactly those files.
function packageFiles(version: string): { name: string; data: Buffer }[] {
  const text = (value: string) => Buffer.from(value, "utf8");
  return [
    {
      name: "usr/bin/tavonix",
      data: text(`#!/bin/sh\necho "Tavonix ${version}"\n`),
    },
    {
      name: `usr/share/applications/${applicationId}.desktop`,
      data: text(
        `[Desktop Entry]\nType=Application\nName=Tavonix\nExec=tavonix\nIcon=${applicationId}\nStartupWMClass=${applicationId}\n`,
      ),
    },
    ...iconSizes.map((size) => ({
      name: `usr/share/icons/hicolor/${size}x${size}/apps/${applicationId}.png`,
      data: text(`icon ${size}\n`),
    })),
    {
      name: `usr/share/icons/hicolor/scalable/apps/${applicationId}.svg`,
      data: text('<svg xmlns="http://www.w3.org/2000/svg"/>\n'),
    },
    {
      name: `usr/share/metainfo/${applicationId}.metainfo.xml`,
      data: text(
        `<component type="desktop-application"><id>${applicationId}</id></component>\n`,
      ),
    },
    {
      name: "usr/share/man/man1/tavonix.1.gz",
      data: gzipSync(text(".TH TAVONIX 1\n")),
    },
    { name: "usr/share/doc/tavonix/copyright", data: text("Tavonix\n") },
    {
      name: "usr/share/doc/tavonix/changelog.gz",
      data: gzipSync(text(`tavonix (${version})\n`)),
    },
  ];
}

// Every folder above the files, each once, parents first.
function foldersOf(files: { name: string }[]): string[] {
  const folders = new Set<string>();
  for (const file of files) {
    const parts = file.name.split("/");
    for (let i = 1; i < parts.length; i++)
      folders.add(parts.slice(0, i).join("/"));
  }
  return [...folders].sort();
}

export function buildDeb(
  version: string,
  packageVersion: string,
  mtime: number,
  paddingBytes = 0,
): Buffer {
  const files = packageFiles(version);
  // Random bytes do not compress, so the package grows by about as much.
  if (paddingBytes > 0)
    files.push({
      name: "usr/share/doc/tavonix/padding.bin",
      data: randomBytes(paddingBytes),
    });
  const installedKiB = Math.ceil(
    files.reduce((sum, file) => sum + file.data.length, 0) / 1024,
  );
  const control = [
    "Package: tavonix",
    `Version: ${packageVersion}`,
    "Architecture: amd64",
    "Maintainer: Halvenkor <tavonix@halvenkor.de>",
    `Installed-Size: ${installedKiB}`,
    "Depends: libc6, libgtk-3-0, libwebkit2gtk-4.1-0, libsecret-1-0, libcurl4, xdg-utils",
    "Recommends: gnome-keyring, pkexec",
    "Section: net",
    "Priority: optional",
    "Description: desktop client of the Halvenkor game-server platform",
    ` Placeholder package ${version} published by the local platform simulator.`,
    "",
  ].join("\n");
  const md5sums = files
    .map(
      (file) =>
        `${createHash("md5").update(file.data).digest("hex")}  ${file.name}\n`,
    )
    .join("");
  const controlTar = tarGz(
    [
      { name: "./", dir: true },
      { name: "./control", data: control },
      { name: "./md5sums", data: md5sums },
    ],
    mtime,
  );
  const dataTar = tarGz(
    [
      { name: "./", dir: true },
      ...foldersOf(files).map((name) => ({ name: `./${name}/`, dir: true })),
      ...files.map((file) => ({
        name: `./${file.name}`,
        data: file.data,
        mode: file.name === "usr/bin/tavonix" ? 0o755 : 0o644,
      })),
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
  paddingBytes = 0,
): BuiltPackage[] {
  const sha = (b: Buffer) => createHash("sha256").update(b).digest("hex");
  const deb = buildDeb(version, packageVersion, mtime, paddingBytes);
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
