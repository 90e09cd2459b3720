// Generated at build time from node_modules (scripts/bundled-licences.mjs).
declare module 'virtual:bundled-licences' {
  const licences: readonly {
    name: string;
    version: string;
    license: string;
    text: string | null;
  }[];
  export default licences;
}
