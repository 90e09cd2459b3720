// Paths inside a file root are relative and "/"-separated; "" is the root itself.

function parts(path: string): string[] {
  return path.split('/').filter((part) => part !== '');
}

/** The folder and a name joined with "/"; at the root the name alone. */
export function joinPath(folder: string, name: string): string {
  return [...parts(folder), name].join('/');
}

/** The folder that holds path; "" for an entry at the root. */
export function parentPath(path: string): string {
  return parts(path).slice(0, -1).join('/');
}

/** "/" + root, then "/" + path unless the path is the root itself. */
export function breadcrumbText(root: string, path: string): string {
  return path ? `/${root}/${path}` : `/${root}`;
}
